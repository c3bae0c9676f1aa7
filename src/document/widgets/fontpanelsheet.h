#pragma once
// FontPanelSheet: chooses one installed font for a font-name field, either from the full
// list of display names or through a collection, a family and a typeface. It takes and
// gives back display names as the font list spells them. Shown modal to the dialog that
// opens it; "設定" and "キャンセル" hide it and leave the outcome in pReturn and pRetNameL.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace pinloft {

class FontPanelSheet : public QDialog
{
    Q_OBJECT
public:
    explicit FontPanelSheet(QWidget *parent = nullptr);

    // The application's one sheet, made on first use.
    static FontPanelSheet *instance(QWidget *parent);

    // Prepares a new sheet for the font of that display name; once per sheet.
    void InitApp(const QString &displayName);

    bool pReturn = false;
    QString pRetNameL;

    QLabel *Label5;
    QRadioButton *RadioButton1;
    QComboBox *PopupMenu1;
    QRadioButton *RadioButton2;
    QListWidget *Listbox1;
    QListWidget *Listbox2;
    QListWidget *Listbox3;
    QPushButton *PushButton1;
    QPushButton *PushButton2;

    // Escape acts as "キャンセル".
    void reject() override;

private:
    QString InitFullName(const QString &displayName);
    void GetFontInfo(const QString &postScriptName);
    void InitCollection();
    void SetFamily();
    void SetTypeface(QListWidget *list, const QString &family);
    void SelectPart(bool fullName);
    QString GetLocalFullName(const QString &postScriptName) const;

    void Listbox1_Change();
    void Listbox2_Change();
    void Listbox3_Change();
    void PushButton1_Action();
    void PushButton2_Action();
    void updateSetButton();

    static int selectedRow(const QListWidget *list);
    static void selectRow(QListWidget *list, int row);
    static void reselect(QListWidget *list, int remembered);

    QStringList pFontC;
    QStringList pFontCF;
    QStringList pFontCT;
    int pLB1Index = 0;
    int pLB2Index = 0;
    int pLB3Index = 0;
    QString pLFName;
    QString pTFace;
    bool pInit = false;
    int pIdx2 = -1;
    int pIdx3 = -1;
    QStringList m_fontFull;  // PostScript names, as read when the sheet was set up
    QStringList m_fontFullL; // display names
};

} // namespace pinloft
