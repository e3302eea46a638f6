#pragma once

// The windows and the report templates name the fonts of the original desktop ("宋体",
// "楷体_GB2312", "隶书", "新細明體"). Maps each to installed fonts that hold its script: the
// one substitution table of the program. Needs the application object; running it again
// changes nothing.
void InstallFontSubstitutes();
