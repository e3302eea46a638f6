#pragma once

#include <QString>

// The program's fixed titles and the application title of this run.
namespace QVProductTitle {

// The product title: application title, main window caption, name of the copy before a repair.
inline const QString ProductTitle = QStringLiteral("学校学生档案管理系统");
// The product edition title: names of the backup archive and of the document copy.
inline const QString ProductEditionTitle = QStringLiteral("学校学生档案管理系统标准版");

// The main window's caption: the school's name followed by the product title. The main window
// takes it at start-up, the department window again whenever the school is renamed.
QString MainCaption(const QString& schoolName);

} // namespace QVProductTitle
