/*
 * Edits one library copy, held by reference in k_, in a modal window. The constructor builds the
 * widgets, wires the two buttons and ends with FormShow, which copies the object's values into
 * them. Author, title and remarks live in plain widgets until bGotoweClick writes them back, while
 * the remaining data goes through a property grid tied to the object by property name. Either the
 * caller owns the object, as with Pokaz, or the window does through wlasna_.
 */
#include "modules/school/ui/TeBiblioteka_Ksiazka.h"

#include "modules/school/ui/woxSzkolaOkna.h"
#include "modules/school/wox_dm_Szkola.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeBiblioteka_Ksiazka::TeBiblioteka_Ksiazka(TKsiazka& ksiazka, QWidget* owner) : TwoxForm(owner), k_(ksiazka)
{
    setObjectName(QStringLiteral("TeBiblioteka_Ksiazka"));
    setWindowTitle(QStringLiteral("Książka"));
    resize(720, 600);
    auto* uklad = new QVBoxLayout(this);
    auto* siatka = new QGridLayout;
    uklad->addLayout(siatka);
    eAutor = new TwoxEdit(this);
    eAutor->setObjectName(QStringLiteral("eAutor"));
    eTytul = new TwoxEdit(this);
    eTytul->setObjectName(QStringLiteral("eTytul"));
    WierszSzkoly(siatka, 0, 0, QStringLiteral("Autor:"), eAutor);
    WierszSzkoly(siatka, 1, 0, QStringLiteral("Tytuł:"), eTytul);
    pg = new TwoxPropGrid(this);
    pg->setObjectName(QStringLiteral("pg"));
    uklad->addWidget(pg, 1);
    uklad->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    mUwagi = new QPlainTextEdit(this);
    mUwagi->setObjectName(QStringLiteral("mUwagi"));
    mUwagi->setMaximumHeight(80);
    uklad->addWidget(mUwagi);
    auto* dol = new QHBoxLayout;
    bZalaczniki = new QPushButton(QStringLiteral("Załączniki"), this);
    bZalaczniki->setObjectName(QStringLiteral("bZalaczniki"));
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bZalaczniki);
    dol->addStretch(1);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Attachments work on k_ at once and do not wait for "Gotowe".
    connect(bZalaczniki, &QPushButton::clicked, this, [this] { RunHandler([this] { k_.PokazZalaczniki(); }); });
    // Comes last because FormShow writes to widgets that must already exist.
    FormShow();
}

// Ownership is taken in the body, after the delegated constructor has bound k_ to the new object
// and left wlasna_ empty; from then on the object is deleted together with the window.
TeBiblioteka_Ksiazka::TeBiblioteka_Ksiazka(QWidget* owner) : TeBiblioteka_Ksiazka(*new TKsiazka(), owner) { wlasna_.reset(&k_); }

// Defined here, where TKsiazka is a complete type, because the header only declares it and
// unique_ptr must be able to delete it.
TeBiblioteka_Ksiazka::~TeBiblioteka_Ksiazka() = default;

// Blocks until the window closes and returns true only when it was accepted, which here happens in
// bGotoweClick.
bool TeBiblioteka_Ksiazka::Pokaz(TKsiazka& ksiazka)
{
    TeBiblioteka_Ksiazka okno(ksiazka);
    return okno.exec() == QDialog::Accepted;
}

void TeBiblioteka_Ksiazka::FormShow()
{
    eAutor->setText(k_.Autor());
    eTytul->setText(k_.Tytul());
    mUwagi->setPlainText(k_.Uwagi());
    // Clearing first keeps a repeated FormShow from adding the same rows twice.
    pg->ClearItems();
    // The first text is the label on screen, the later one the property's name in TKsiazka, so
    // renaming a property there means changing its string here too, as "Rok wydania" is tied to
    // "Rok".
    pg->AddProp(QStringLiteral("Numer"), &k_, QStringLiteral("Numer"), pkString, false);
    pg->AddProp(QStringLiteral("ISBN"), &k_, QStringLiteral("ISBN"), pkString, false);
    pg->AddProp(QStringLiteral("Wydawnictwo"), &k_, QStringLiteral("Wydawnictwo"), pkString, false);
    pg->AddProp(QStringLiteral("Rok wydania"), &k_, QStringLiteral("Rok"), pkInteger, false);
    pg->AddProp(QStringLiteral("Język"), &k_, QStringLiteral("Jezyk"), pkString, false);
    pg->AddProp(QStringLiteral("Data przyjęcia"), &k_, QStringLiteral("DataPrzyjecia"), pkDataStosunek, false);
    pg->AddProp(QStringLiteral("Wypożyczona"), &k_, QStringLiteral("Wypozyczona"), pkBoolean, false);
    pg->AddProp(QStringLiteral("Data wypożyczenia"), &k_, QStringLiteral("DataWypozyczenia"), pkDataStosunek, false);
    pg->AddProp(QStringLiteral("Wypożyczył"), &k_, QStringLiteral("Wypozyczyl"), pkString, false);
    pg->AddProp(QStringLiteral("Data zwrotu"), &k_, QStringLiteral("DataZwrotu"), pkDataStosunek, false);
    pg->AddProp(QStringLiteral("Wykreślona"), &k_, QStringLiteral("Wykreslona"), pkBoolean, false);
    pg->AddProp(QStringLiteral("DVD"), &k_, QStringLiteral("DVD"), pkBoolean, false);
    pg->AddProp(QStringLiteral("Coś innego"), &k_, QStringLiteral("CosInnego"), pkBoolean, false);
}

void TeBiblioteka_Ksiazka::bGotoweClick()
{
    // The grid's edits go into the object first; the three fields outside the grid follow between
    // Lock and Unlock, which must stay paired. accept() comes last, so the caller sees true only
    // once the object holds the new values.
    pg->ApplyEdits();
    k_.Lock();
    k_.SetUwagi(mUwagi->toPlainText());
    k_.SetAutor(eAutor->text().trimmed());
    k_.SetTytul(eTytul->text().trimmed());
    k_.Unlock();
    accept();
}
