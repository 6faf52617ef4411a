/*
 * Edits the backup settings kept by WoxApplication(). The first show copies them into the fields,
 * and the changes go back by two routes: the interval and the password are stored as soon as they
 * change, while the folders and the two disabled options wait for the OK button. Closing the
 * window any other way therefore keeps a new interval or password but drops new folders. The flag
 * wypelniony_ keeps the interval and password handlers from storing anything while the fields are
 * being filled.
 */
#include "admin/ui/Ustawienia_KopiiZapasowej.h"

#include "core/woxCheckFolder.h"
#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxJednostki.h"
#include "core/woxOdmiana.h"
#include "shell/woxAplikacja.h"
#include "store/Wox_dm.h"
#include "ui/woxInputBox.h"
#include "ui/woxMessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

const QString ukzNl = QStringLiteral("\r\n");

// Gives no value when no dialog hook is installed. The callers treat that and an empty path alike
// and leave their field as it was.
std::optional<QString> ukzWybierzFolder(const QString& start)
{
    if (!FileDialogHook)
        return std::nullopt;
    TFileDialogRequest r;
    r.kind = TFileDialogRequest::Folder;
    r.title = QStringLiteral("Wybierz folder kopii zapasowych");
    r.folder = start;
    return FileDialogHook(r);
}

} // namespace

TeKopiaZapasowa_Opcje::TeKopiaZapasowa_Opcje(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKopiaZapasowa_Opcje"));
    setWindowTitle(QStringLiteral("Ustawienia kopii zapasowych"));
    resize(560, 430);
    auto* g = new QGridLayout(this);
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("Zapisuj pełne kopie zapasowe w folderze:"), this), row++, 0, 1, 3);
    eFolderKopiiZapasowych = new QLineEdit(this);
    eFolderKopiiZapasowych->setObjectName(QStringLiteral("eFolderKopiiZapasowych"));
    g->addWidget(eFolderKopiiZapasowych, row, 0, 1, 2);
    bFolder1 = new QPushButton(QStringLiteral("..."), this);
    bFolder1->setObjectName(QStringLiteral("bFolder1"));
    g->addWidget(bFolder1, row++, 2);
    g->addWidget(new QLabel(QStringLiteral("Skopiuj wykonaną kopię do folderu:"), this), row++, 0, 1, 3);
    eDrugiFolderKopiiZapasowych = new QLineEdit(this);
    eDrugiFolderKopiiZapasowych->setObjectName(QStringLiteral("eDrugiFolderKopiiZapasowych"));
    g->addWidget(eDrugiFolderKopiiZapasowych, row, 0, 1, 2);
    bFolder2 = new QPushButton(QStringLiteral("..."), this);
    bFolder2->setObjectName(QStringLiteral("bFolder2"));
    g->addWidget(bFolder2, row++, 2);
    lbWtymFolderze = new QLabel(this);
    lbWtymFolderze->setObjectName(QStringLiteral("lbWtymFolderze"));
    g->addWidget(lbWtymFolderze, row++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Co ile dni wykonywać kopię zapasową?"), this), row++, 0, 1, 3);
    tbKopiaCoIle = new QSlider(Qt::Horizontal, this);
    tbKopiaCoIle->setObjectName(QStringLiteral("tbKopiaCoIle"));
    // The same limits stand in the qBound() call in FormShow(); change both together.
    tbKopiaCoIle->setRange(1, 14);
    tbKopiaCoIle->setSingleStep(1);
    tbKopiaCoIle->setPageStep(1);
    tbKopiaCoIle->setTickPosition(QSlider::TicksBelow);
    g->addWidget(tbKopiaCoIle, row++, 0, 1, 3);
    lbKopiaCoIle = new QLabel(this);
    lbKopiaCoIle->setObjectName(QStringLiteral("lbKopiaCoIle"));
    g->addWidget(lbKopiaCoIle, row++, 0, 1, 3);
    cbKopiaZapasowa_Nagraj = new QCheckBox(QStringLiteral("wyślij do nagrania na dysku CD/DVD"), this);
    cbKopiaZapasowa_Nagraj->setObjectName(QStringLiteral("cbKopiaZapasowa_Nagraj"));
    // no disc-burning staging folder on this desktop
    cbKopiaZapasowa_Nagraj->setEnabled(false);
    g->addWidget(cbKopiaZapasowa_Nagraj, row++, 0, 1, 3);
    cbKopiaZapasowa_UsePass = new QCheckBox(QStringLiteral("zabezpiecz kopię hasłem"), this);
    cbKopiaZapasowa_UsePass->setObjectName(QStringLiteral("cbKopiaZapasowa_UsePass"));
    g->addWidget(cbKopiaZapasowa_UsePass, row, 0);
    lbKopiaZapasowaPass = new QLabel(this);
    lbKopiaZapasowaPass->setObjectName(QStringLiteral("lbKopiaZapasowaPass"));
    g->addWidget(lbKopiaZapasowaPass, row++, 1, 1, 2);
    cbChmura = new QCheckBox(QStringLiteral("zapisz kopię w chmurze"), this);
    cbChmura->setObjectName(QStringLiteral("cbChmura"));
    // A disabled box just displays the stored setting; bOKClick() writes the same value back.
    cbChmura->setEnabled(false);
    g->addWidget(cbChmura, row++, 0, 1, 3);
    // An empty row takes up the spare height, which keeps the fields together at the top and the
    // button at the bottom.
    g->setRowStretch(row++, 1);
    bOK = new QPushButton(QStringLiteral("Gotowe"), this);
    bOK->setObjectName(QStringLiteral("bOK"));
    bOK->setDefault(true);
    g->addWidget(bOK, row, 2);

    connect(bOK, &QPushButton::clicked, this, [this] { bOKClick(); });
    connect(bFolder1, &QPushButton::clicked, this, [this] { eFolderKopiiZapasowychButtonClick(); });
    connect(bFolder2, &QPushButton::clicked, this, [this] { eDrugiFolderKopiiZapasowychButtonClick(); });
    // Also fires when code sets the text, so a folder picked with the button refreshes the count
    // of copies without a call of its own.
    connect(eFolderKopiiZapasowych, &QLineEdit::textChanged, this, [this] { eFolderKopiiZapasowychChange(); });
    // Once the form is filled each change counts as the user's, so steps made with the keyboard or
    // the wheel count as much as dragging the handle.
    connect(tbKopiaCoIle, &QSlider::valueChanged, this, [this] { tbKopiaCoIleChange(tbKopiaCoIle->isSliderDown() || wypelniony_); });
    // Uses clicked because the handler and FormShow() set the box themselves, and setChecked()
    // does not emit clicked.
    connect(cbKopiaZapasowa_UsePass, &QCheckBox::clicked, this, [this] { cbKopiaZapasowa_UsePassClick(); });
    connect(lbKopiaZapasowaPass, &QLabel::linkActivated, this, [this] { lbKopiaZapasowaPassClick(); });
}

bool TeKopiaZapasowa_Opcje::Execute()
{
    TeKopiaZapasowa_Opcje f(TwoxForm::MainForm);
    return f.exec() == QDialog::Accepted;
}

void TeKopiaZapasowa_Opcje::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    // Later show events must not refill the form, or folders typed but not yet confirmed would be
    // lost.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TeKopiaZapasowa_Opcje::FormShow()
{
    TWoxApplication* a = WoxApplication();
    // Setting the slider emits valueChanged. With the flag down that handler returns at once, so
    // filling the form does not count as a change by the user.
    wypelniony_ = false;
    // Brings a stored interval into the slider's range: 0 becomes 1 and 30 becomes 14.
    tbKopiaCoIle->setValue(qBound(1, a->KopieCoIle(), 14));
    cbKopiaZapasowa_Nagraj->setChecked(a->KopieNagraj());
    cbChmura->setChecked(a->KopieChmura());
    eFolderKopiiZapasowych->setText(a->FolderKopii_Pierwszy());
    eDrugiFolderKopiiZapasowych->setText(a->FolderKopii_Drugi());
    cbKopiaZapasowa_UsePass->setChecked(a->GetKopieZHaslem());
    pokazHaslo();
    wypelniony_ = true;
    // Called by hand because the handler was held off during filling. False keeps the planned
    // backup date, but the bounded interval is stored: a setting of 30 is 14 from here on.
    tbKopiaCoIleChange(false);
    // Setting an empty text on an empty field emits no change, so without this call the folder
    // label would stay blank.
    eFolderKopiiZapasowychChange();
}

void TeKopiaZapasowa_Opcje::pokazHaslo()
{
    const bool jest = !WoxApplication()->GetHasloKopii().isEmpty();
    // The text is a link just when a password exists; plain text cannot emit linkActivated, so
    // there is nothing to click without one.
    lbKopiaZapasowaPass->setText(jest ? QStringLiteral("<a href=\"#\">ustawiono hasło</a>") : QStringLiteral("brak hasła"));
}

void TeKopiaZapasowa_Opcje::tbKopiaCoIleChange(bool byUser)
{
    if (!wypelniony_)
        return;
    TWoxApplication* a = WoxApplication();
    a->SetKopieCoIle(tbKopiaCoIle->value());
    // May be null; the interval is still stored then, and both dates in the label stay blank.
    TqWox_dm* dm = qWox_dmJesliJest();
    // A new interval chosen by the user drops the date planned under the old one. Opening the form
    // must not do so, hence the byUser test.
    if (byUser && dm)
        dm->SetNastepnaKopiaZapasowa(0);
    const int dni = tbKopiaCoIle->value();
    // a date before 2000 is none set: never backed up, the next is counted from day 0
    const auto data = [](TDateTime d) { return d >= 36526 ? DateTextNZ(d) : QString(); };
    lbKopiaCoIle->setText(QStringLiteral("Częstotliwość wykonywania: ") + PluralText(dni, QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni")) +
                          QStringLiteral("\nOstatnia kopia: ") + (dm ? data(dm->OstatniaKopiaZapasowa()) : QString()) +
                          QStringLiteral("\nNastępna: ") + (dm ? data(dm->NastepnaKopiaZapasowa()) : QString()));
}

void TeKopiaZapasowa_Opcje::eFolderKopiiZapasowychChange()
{
    const QString folder = eFolderKopiiZapasowych->text();
    // Runs on each change of the text, so the message also appears while a path is half typed. An
    // empty text, a missing folder and the path of a plain file all end here.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        lbWtymFolderze->setText(QStringLiteral("Taki folder nie istnieje!"));
        return;
    }
    // Counts files directly in this folder whose names match the pattern; subfolders and other
    // archives do not add to the number or the size.
    const QFileInfoList kopie = QDir(folder).entryInfoList({QStringLiteral("woxKopia*.zip")}, QDir::Files);
    qint64 rozmiar = 0;
    for (const QFileInfo& k : kopie)
        rozmiar += k.size();
    lbWtymFolderze->setText(QStringLiteral("W tym folderze: ") +
                            PluralText(int(kopie.size()), QStringLiteral("kopia"), QStringLiteral("kopie"), QStringLiteral("kopii"),
                                       QStringLiteral("żadnych kopii")) +
                            QStringLiteral(" · ") + SizeText(0, QChar(), rozmiar) + QStringLiteral("\nWolne miejsce: ") +
                            SizeText(0, QChar(), DiskFreeSpace(folder)));
}

void TeKopiaZapasowa_Opcje::cbKopiaZapasowa_UsePassClick()
{
    if (!wypelniony_)
        return;
    TWoxApplication* a = WoxApplication();
    // The click has already flipped the box, so the stored setting tells what was in force before.
    // Comparing the two shows whether protection is being switched on or off.
    const bool uzywa = a->GetKopieZHaslem();
    if (cbKopiaZapasowa_UsePass->isChecked() && !uzywa) {
        TwoxFlexInputBoxArgs args;
        args.Caption = QStringLiteral("Hasło kopii zapasowych");
        args.Label1 = QStringLiteral("#Podaj hasło (6-60 znaków)");
        args.Label2 = QStringLiteral("#Podaj jeszcze raz");
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(args, r);
        if (r.ok) {
            // Both ends are allowed: 6 and 60 characters pass, 5 and 61 do not. A wrong length and
            // two differing entries give the same message.
            if (r.text1.size() < 6 || r.text1.size() > 60 || r.text1 != r.text2) {
                MsgErrorJoin({QStringLiteral("Hasła nie pasują!")});
            } else {
                // The password is stored before protection is switched on, so the setting is not
                // on without one, even for a moment. Switching off goes the other way round.
                a->SetHasloKopii(r.text1);
                a->SetKopieZHaslem(true);
            }
        }
    } else if (!cbKopiaZapasowa_UsePass->isChecked() && uzywa) {
        if (MsgAsk(QStringLiteral("Czy wyłączyć zabezpieczenie hasłem?"))) {
            a->SetKopieZHaslem(false);
            a->SetHasloKopii(QString());
        }
    }
    // Brings the box back in line with what is stored. After a cancelled entry, a refused password
    // or a declined question, this undoes the user's click.
    cbKopiaZapasowa_UsePass->setChecked(a->GetKopieZHaslem());
    pokazHaslo();
}

void TeKopiaZapasowa_Opcje::lbKopiaZapasowaPassClick()
{
    // shown, never logged; the box closes by itself
    TeWoxMessageBox::Informacja(QStringLiteral("Twoje hasło do kopii zapasowych:\n") + WoxApplication()->GetHasloKopii(), 2);
}

void TeKopiaZapasowa_Opcje::eFolderKopiiZapasowychButtonClick()
{
    // Cancelling the choice keeps the path already typed. The new path is only placed in the
    // field; bOKClick() stores it.
    if (const auto f = ukzWybierzFolder(eFolderKopiiZapasowych->text()); f && !f->isEmpty())
        eFolderKopiiZapasowych->setText(*f);
}

void TeKopiaZapasowa_Opcje::eDrugiFolderKopiiZapasowychButtonClick()
{
    if (const auto f = ukzWybierzFolder(eDrugiFolderKopiiZapasowych->text()); f && !f->isEmpty())
        eDrugiFolderKopiiZapasowych->setText(*f);
}

void TeKopiaZapasowa_Opcje::bOKClick()
{
    TWoxApplication* a = WoxApplication();
    // The paths are stored as they stand in the fields; whether the first folder exists affects
    // the label alone.
    a->SetFolderKopii_Pierwszy(eFolderKopiiZapasowych->text());
    a->SetFolderKopii_Drugi(eDrugiFolderKopiiZapasowych->text());
    a->SetKopieCoIle(tbKopiaCoIle->value());
    a->SetKopieNagraj(cbKopiaZapasowa_Nagraj->isChecked());
    a->SetKopieChmura(cbChmura->isChecked());
    accept();
}
