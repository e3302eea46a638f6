#pragma once

#include "platform/db/TDataSet.h"

#include "framework/QVDialog.h"

class QFont;
class QLabel;
class QPlainTextEdit;

// The pop-up window in which the classic grid shows the memo or picture of a clicked cell,
// bound to that field of the grid's dataset. One window serves every grid of the program.
class TFormMemo : public TQVDialog, public TDataLink {
    Q_OBJECT

public:
    // The one window, made when a grid first needs it.
    static TFormMemo* Instance();
    ~TFormMemo() override;

    QPlainTextEdit* DBMemo1 = nullptr;
    QLabel* DBImage1 = nullptr;

    // Shows the field in the memo; a memo bound to another field first has its edit posted.
    void ShowMemo(TDataSet* dataSet, const QString& fieldName, const QString& caption, const QFont& font,
                  bool editable);
    void ShowPicture(TDataSet* dataSet, const QString& fieldName, const QString& caption);
    // Unbinds both controls and closes the window.
    void Unbind();
    const QString& BoundField() const { return m_memoField.isEmpty() ? m_imageField : m_memoField; }

    // TDataLink
    void DataSetChanged() override;
    void RecordChanged(TField* field) override;
    void DataSetScrolled() override;
    void UpdateData() override;

private:
    TFormMemo();
    void bind(TDataSet* dataSet);
    void load();
    // Loads the field and brings the window up over the window the user works in.
    void present();
    void memoEdited();

    QString m_memoField;
    QString m_imageField;
    bool m_loading = false;
    bool m_modified = false;
};
