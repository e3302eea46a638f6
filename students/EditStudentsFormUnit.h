#pragma once

#include "app/forms/QVBasePopEditShowFormUnit.h"
#include "framework/QVTypes.h"

#include <QVector>
#include <array>
#include <functional>
#include <memory>

class QFileDialog;
class QFrame;
class QLabel;
class TDataSet;
class TQV3DLabel;
class TQVDBComboBox;
class TQVDBComboEdit;
class TQVDBEdit;
class TQVPanel;
class TPhotographStore;
class TSlotPanel;

// The student record editor "学生资料录入编辑窗口": one student of the students window's list
// at a time, shown, walked, added, copied, edited, saved, cancelled and deleted on that list's
// own query. Its record area is laid out from the school year's field catalogue: every field
// that can be laid out has its control here, out of sight until the catalogue places it.
// Beside the slots stands the student's photograph.
class TEditStudentsForm : public TQVBasePopEditShowForm {
    Q_OBJECT

public:
    explicit TEditStudentsForm(QWidget* owner = nullptr);
    ~TEditStudentsForm() override;

    // The title strip with the class name.
    QWidget* Panel4;
    TQVPanel* QVPanel1;
    TQV3DLabel* Label2400;

    // The slot captions Label1 .. Label37 (index 0 is Label1).
    QVector<QLabel*> Labels;
    TQVDBEdit* QVDBEdit41; // STUDENTS_ID, slot 1
    TQVDBEdit* QVDBEdit5;  // STUDENTS_NAME, slot 2
    TQVDBComboBox* QVDBComboBox_STUDENTS_SEX;
    TQVDBEdit* QVDBEdit_STUDENTS_SEX; // the read-only view over the drop-down while browsing
    TQVDBComboEdit* QVDBComboEdit_STUDENTS_BIRTHDAY;
    // Index 0 is field 1.
    std::array<TQVDBComboEdit*, 5> QVDBComboEdit_STUDENTS_DATE_FIELD{};
    std::array<TQVDBComboEdit*, 16> QVDBComboEdit_STUDENTS_TEXT_FIELD{};
    std::array<TQVDBEdit*, 16> QVDBEdit_STUDENTS_TEXT_FIELD{};
    std::array<TQVDBEdit*, 16> QVDBEdit_STUDENTS_NUMBER_FIELD{};
    TQVDBEdit* QVDBEdit_STUDENTS_CARD_ID;
    TQVDBEdit* QVDBEdit_STUDENTS_TEXT_NOTE;

    // The photo frame.
    QFrame* Panel3;
    QFrame* Panel6;
    QFrame* Panel8;
    QLabel* Image;

    // The upper row of the command panel.
    QLabel* Label220;
    TQVDBEdit* QVDBEdit1; // STUDENTS_ORDER_ID
    QPushButton* button_photo;
    QPushButton* Button_Copy;

    QFileDialog* OpenDialog;
    QFileDialog* SaveDialog;

    // Set by the opener before the show.
    TDataSet* FieldDataSet = nullptr;
    QString CurrentClassName;
    // The students window's checks, shared with its query.
    TCheckDataArray CheckData;
    bool AddOnShow = false;
    // Runs just before a copy is added, with the class of the student copied, so that the
    // opener's insert steps number the copy in that class rather than in the selected node.
    std::function<void(const QString& classKey)> BeforeCopy;

    // The free-text control laid out per slot (index 0 is slot 1), null where none.
    QVector<QWidget*> TextSlotControls;

    void LoadFieldSlots();
    void ShowClassCaption();

    void LoadPhoto();
    void DeletePhoto();
    void ExportPhoto();
    // Previews the chosen file; its upper-case extension, or empty when it cannot be taken.
    QString CheckPictureFile(const QString& path, const QString& fileName);
    void ShowPhoto();
    void DeletePhotoFile(const QString& picture, const QString& recordId);

    void button_photoClick();
    void Button_CopyClick();
    void DSStateChange();

protected:
    void FormCreate() override;
    void FormShow() override;
    void Button_addClick() override;
    void button_editClick() override;
    void button_deleteClick() override;
    void button_saveClick() override;
    void button_cancelClick() override;
    void button1_firstClick() override;
    void button1_priorClick() override;
    void button1_nextClick() override;
    void button1_lastClick() override;

private:
    void buildRecordPanel();
    void buildCommandPanel();
    bool editing() const;
    QString currentText(const char* field) const;
    // Both data sources follow the query's state again and the query's next save is checked.
    void resumeChecks();

    std::unique_ptr<TPhotographStore> m_photo;
    std::unique_ptr<TSlotPanel> m_slots;
};
