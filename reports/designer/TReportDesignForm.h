#pragma once

#include "framework/QVTypes.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <optional>

class QAction;
class QComboBox;
class QIODevice;
class QListWidget;
class QScrollArea;
class QStatusBar;
class QToolButton;
class TDataSet;
class TReportControl;

// The window in which a user designs a table-report template: the grid of lines and cells with
// their borders, fonts, colours, alignment, pictures, formats, field references and report
// variables, on a page with its paper and margins. A template lives in the register of a screen
// (a file in the database folder or a blob row), in any file, or in a stream a caller hands over.
class TReportDesignForm : public QDialog {
    Q_OBJECT

public:
    explicit TReportDesignForm(QWidget* owner = nullptr);
    ~TReportDesignForm() override;

    // Set by the caller before showing.
    TPrintFieldsArray PrintFields;
    TDataSet* PrintDataSet = nullptr;
    QString PrintIndex;
    QString PrintType;
    QString PrintFilePath;
    QString PrintDataTable;
    QString TemplateId;
    QString MasterDataSetName;
    QString DetailDataSetName;
    QString UnitName;
    QString DataBaseName;
    QString UserName;

    // State of the window.
    bool FileMode = false;
    bool StreamMode = false;
    bool RegisterMode = false;
    QString TemplateFile;
    QString TemplateTitle;
    bool Saved = true;
    int PageZoom = 100;

    TReportControl* ReportControl1;
    QScrollArea* ScrollBox1;
    QComboBox* fontbox;
    QComboBox* fontsize;
    QToolButton* bold;
    QToolButton* italic;
    QToolButton* underline;
    QToolButton* left1;
    QToolButton* center1;
    QToolButton* right1;
    QToolButton* top1;
    QToolButton* medium1;
    QToolButton* bottom1;
    QComboBox* CellDispFormt;
    QComboBox* Lsum;
    QListWidget* MasterListBox;
    QListWidget* DetailListBox;
    QToolButton* SpeedButton4; // "打印预览"
    QStatusBar* StatusBar1;

    // False, keeping the window as it was, when the file cannot be read.
    bool OpenTemplateFile(const QString& path);
    // The stream stays the caller's; "保存" writes the template back into it.
    bool OpenTemplateStream(QIODevice* stream);
    bool LoadRegisteredTemplate();
    // True when the template went where it belongs; false when the save was refused,
    // cancelled or failed.
    bool SaveCurrent();
    bool SaveAs();
    void OpenTemplate();
    void CloseTemplate();
    void NewTable();
    void FitToWindow();
    void UpdateOldies();
    // True when there is nothing the user would lose.
    bool IsSaved() const;

    // The window's commands by their menu text, for the menu, the tool bar and the keys.
    QAction* Action(const QString& name) const { return m_actions.value(name); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    QAction* addCommand(const QString& name, const QString& hint, void (TReportDesignForm::*slot)(),
                        const QKeySequence& keys = {});
    void buildMenus();
    void buildToolBar(class QToolBar* bar);
    void buildFontBar(class QToolBar* bar);
    void buildSidePanel(QWidget* side);

    bool hasCell(const QString& prompt = {}) const;
    void changed();
    void markSaved();
    void applyFontBar();
    void applyAlign();
    void insertField(QListWidget* list, const QString& open, const QString& close);
    bool writeFile(const QString& path);
    bool writeRegistered();
    // The registered template's file in the school's folder; none, with the word said, while
    // that folder is no longer the one the program opened.
    std::optional<QString> registeredFile();
    bool loadStream(const QByteArray& bytes);
    void runEngine(bool preview);
    void setZoom(int zoom);
    QString commandLineFile() const;

    // Commands.
    void cmdReportProperties();
    void cmdExit();
    void cmdInsertLine();
    void cmdAddLine();
    void cmdDeleteLine();
    void cmdInsertCell();
    void cmdAddCell();
    void cmdDeleteCell();
    void cmdCombineCell();
    void cmdSplitCell();
    void cmdVSplitCell();
    void cmdBorders();
    void cmdDiagonals();
    void cmdFont();
    void cmdColors();
    void cmdPreview();
    void cmdPrint();
    void cmdFit();
    void cmdZoomIn();
    void cmdZoomOut();
    void cmdSetPicture();
    void cmdClearPicture();
    void cmdOpen() { OpenTemplate(); }
    void cmdClose() { CloseTemplate(); }
    void cmdSave() { SaveCurrent(); }
    void cmdSaveAs() { SaveAs(); }
    void cmdNewTable() { NewTable(); }

    QHash<QString, QAction*> m_actions;
    QIODevice* m_stream = nullptr;
    qint64 m_streamPosition = 0;
    // The register row this window registered; a later save to the register renames it.
    QString m_registeredId;
    // The template as last opened or saved, so that a change typed into a cell counts too.
    QByteArray m_savedBytes;
};
