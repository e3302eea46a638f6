#pragma once

// The windows name the fonts of the original desktop ("宋体", "楷体_GB2312", "隶书",
// "新細明體"). Maps each to installed fonts that hold its script. Run once at start-up, after
// the application object exists.
void InstallFontSubstitutes();
