#pragma once

#include <QString>

// The program's fixed titles and the application title of this run.
namespace QVProductTitle {

// The product title: application title, main window caption, name of the copy before a repair.
inline const QString ProductTitle = QStringLiteral("学校学生档案管理系统");
// The product edition title: names of the backup archive and of the document copy.
inline const QString ProductEditionTitle = QStringLiteral("学校学生档案管理系统标准版");

// The application title, set once at start-up to the product title. The single-instance lock
// is named after it, so that a test process can run beside a copy of the program under its own.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

} // namespace QVProductTitle
