#pragma once

// The windows and the report templates name the fonts of the original desktop ("宋体",
// "楷体_GB2312", "隶书", "新細明體"). Maps each to installed fonts that hold its script, and
// after them to the fonts that draw the rare ideographs of names (Extensions A and B, which the
// common Chinese fonts lack): the one substitution table of the program, on screen and on
// paper. Needs the application object; running it again changes nothing.
void InstallFontSubstitutes();
