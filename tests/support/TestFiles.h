#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The files the tests lay out and read back, with Qt Core alone, so that the data layers' tests
// use them as the window tests do.
namespace TestFiles {

// Writes the bytes into the file, its folder made first, and gives it the modification time when
// one is given; the test fails when it cannot.
void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& modified = {});
// The bytes of the file; none when there is no such file.
QByteArray readFile(const QString& path);

} // namespace TestFiles
