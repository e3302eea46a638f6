#pragma once

#include <QPixmap>

// The pictures of the start-up, logon, setup and main windows, drawn at run time so that the
// program ships no image files: the icons of the desktop and the tool bar, and the backgrounds.
namespace QVPictures {

QPixmap Students(int size);
QPixmap Scores(int size);
QPixmap Teachers(int size);
QPixmap Backup(int size);
QPixmap Exit(int size);
QPixmap Keys(int size);
// The splash window's and the setup window's backgrounds.
QPixmap SplashBackground(int width, int height);
QPixmap School(int width, int height);

} // namespace QVPictures
