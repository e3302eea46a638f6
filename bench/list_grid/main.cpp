// A list grid bound to 100,000 rows of a 70-column table of the students table's shape, with
// a stored layout, a sum and a count footer, opened as the editing dataset opens it and
// painted offscreen. Prints
//   ratio: N         grid open and first paint over the dataset's open alone (target < 1.3)
//   first_page_ms    painting the first page of an open grid
//   last_page_ms     moving to the last record and painting that page
//   scroll_ratio: N  last page over first page (the last page costs no more)
//   footer_recalc_ms  recalculating the footers over every row, as after each save
#include "bench/common/BenchStudents.h"
#include "framework/QVNDBGrid.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// The columns a students list shows: number, name, sex, birthday, a few texts and scores,
// the number summed and the name counted in the footer.
TFieldsDataArray listFields() {
    const QStringList names{"STUDENTS_ID",
                            "STUDENTS_NAME",
                            "STUDENTS_SEX",
                            "STUDENTS_BIRTHDAY",
                            "STUDENTS_TEXT_FIELD1",
                            "STUDENTS_TEXT_FIELD2",
                            "STUDENTS_NUMBER_FIELD1",
                            "STUDENTS_NUMBER_FIELD2",
                            "STUDENTS_NUMBER_FIELD3",
                            "STUDENTS_DATE_FIELD1",
                            "STUDENTS_TEXT_NOTE",
                            "STATUS"};
    TFieldsDataArray fields;
    fields.setLength(int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        fields[i].FieldName = names[i];
        fields[i].Caption = names[i];
        fields[i].Visible = true;
        fields[i].Kind = names[i].contains("NUMBER") ? "N" : names[i].contains("DATE") ? "D" : "C";
    }
    fields[1].FooterKind = "@Count";
    fields[6].FooterKind = "@Sum";
    return fields;
}

// What the editing dataset does with its field descriptions after opening.
void applyFieldsData(const TFieldsDataArray& fields, TDataSet& dataSet) {
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField* field = dataSet.Fields(i);
        const TFieldsData* item = nullptr;
        for (const TFieldsData& f : fields)
            if (f.FieldName == field->FieldName())
                item = &f;
        field->SetVisible(item && item->Visible);
        if (!item)
            continue;
        if (item->Kind == "N")
            field->SetDisplayWidth(13);
        else if (item->Kind == "D")
            field->SetDisplayWidth(10);
        field->SetDisplayLabel(item->Caption);
        if (item->Width > 0)
            field->SetDisplayWidth(item->Width);
    }
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!BenchStudents::Install(dir))
        return 1;
    TDatabase& db = TDatabase::byName(TSession::MainDatabaseName);
    BenchStudents::Fill(db);
    // The user moved and widened columns before.
    db.exec("INSERT INTO SYS_STUDENTS_DBGRID_TABLE VALUES "
            "('0001','StudentsForm','DBGrid1','STUDENTS_NAME',150,0)");
    db.exec(
        "INSERT INTO SYS_STUDENTS_DBGRID_TABLE VALUES ('0001','StudentsForm','DBGrid1','STUDENTS_ID',100,1)");
    for (const char* f : {"STUDENTS_SEX", "STUDENTS_BIRTHDAY", "STUDENTS_TEXT_FIELD1", "STUDENTS_TEXT_FIELD2",
                          "STUDENTS_NUMBER_FIELD1", "STUDENTS_NUMBER_FIELD2", "STUDENTS_NUMBER_FIELD3",
                          "STUDENTS_DATE_FIELD1", "STUDENTS_TEXT_NOTE", "STATUS"})
        db.exec(
            QStringLiteral(
                "INSERT INTO SYS_STUDENTS_DBGRID_TABLE VALUES ('0001','StudentsForm','DBGrid1','%1',80,9)")
                .arg(QLatin1String(f)));
    db.reloadCatalog();
    const QString sql = QStringLiteral("SELECT * FROM BENCH_STUDENTS");

    double dataSetOnly = 1e18, gridOpen = 1e18, firstPage = 1e18, lastPage = 1e18, recalc = 1e18;
    // Best of three each, alternating, so that the page cache treats both alike.
    for (int round = 0; round < 3; ++round) {
        {
            TQuery query;
            query.SetSQLText(sql);
            QElapsedTimer t;
            t.start();
            query.Open();
            dataSetOnly = std::min(dataSetOnly, ms(t));
        }
        QWidget window;
        window.resize(1000, 600);
        auto* grid = new TQVNDBGrid(&window);
        grid->setObjectName("DBGrid1");
        grid->setGeometry(0, 0, 1000, 600);
        TFieldsDataArray fields = listFields();
        grid->SetFieldsData(fields);
        grid->FormName = "StudentsForm";
        grid->UserId = "0001";
        grid->LayoutTable = "SYS_STUDENTS_DBGRID_TABLE";
        grid->SaveFieldOrder = true;
        grid->ShowEmptyRows = true;
        window.show();
        QApplication::processEvents();
        TQuery query;
        query.SetSQLText(sql);
        grid->SetDataSet(&query);

        QElapsedTimer t;
        t.start();
        query.DisableControls();
        grid->SetColWidthChange = false;
        query.Open();
        grid->ApplyLayoutToFields(fields, query);
        applyFieldsData(fields, query);
        query.EnableControls();
        grid->SetColWidthChange = true;
        grid->LayoutApplied = false;
        grid->ApplyLayout();
        window.repaint();
        gridOpen = std::min(gridOpen, ms(t));
        if (grid->ColumnCount() != 12 ||
            grid->FooterText(grid->FieldColumn("STUDENTS_NAME")) != QString::number(BenchStudents::Rows)) {
            QTextStream(stderr) << "unexpected grid: " << grid->ColumnCount() << " columns" << Qt::endl;
            return 1;
        }

        t.restart();
        window.repaint();
        firstPage = std::min(firstPage, ms(t));
        t.restart();
        query.Last();
        window.repaint();
        lastPage = std::min(lastPage, ms(t));
        if (grid->currentIndex().row() != BenchStudents::Rows - 1) {
            QTextStream(stderr) << "the grid did not follow to the last record" << Qt::endl;
            return 1;
        }
        t.restart();
        grid->RecalcFooters();
        recalc = std::min(recalc, ms(t));
        query.Close();
        grid->SetDataSet(nullptr);
    }
    QTextStream out(stdout);
    out << "dataset_open_ms: " << dataSetOnly << Qt::endl;
    out << "grid_open_and_paint_ms: " << gridOpen << Qt::endl;
    out << "ratio: " << QString::number(gridOpen / dataSetOnly, 'f', 2) << Qt::endl;
    out << "first_page_ms: " << firstPage << Qt::endl;
    out << "last_page_ms: " << lastPage << Qt::endl;
    out << "scroll_ratio: " << QString::number(lastPage / firstPage, 'f', 2) << Qt::endl;
    out << "footer_recalc_ms: " << recalc << Qt::endl;
    TDatabase::closeAll();
    return 0;
}
