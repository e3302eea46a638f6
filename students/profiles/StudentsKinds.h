#pragma once

#include <QString>

// The students' kinds of record: a node of the tree of school years, grades and classes (a
// class's documents, pictures and note; a school year's catalogue, stored list layouts and
// import column map), and a student, who hangs on a class.
inline const QString YearClassKind = QStringLiteral("year-class");
inline const QString StudentKind = QStringLiteral("student");

// Registers them with the record kit.
void RegisterStudentsKinds();
