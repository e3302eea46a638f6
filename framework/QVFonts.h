#pragma once

// The windows name their fonts by Chinese desktop font names ("宋体", "楷体_GB2312", "隶书",
// "新細明體"), which Linux rarely has. Maps each to installed fonts that hold its script. Run once at start-up, after
// the application object exists.
void InstallFontSubstitutes();
