#include "admin/ui/KopieZapasowe.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxFolder.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "shell/woxAplikacja.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

TeKopieZapasowe::TeKopieZapasowe(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeKopieZapasowe"));
    setWindowTitle(QStringLiteral("Kopie zapasowe"));
    resize(980, 520);
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout;
    belkaR = new TWoxBelkaFiltrujaca(this);
    belkaR->setObjectName(QStringLiteral("belkaR"));
    belkaR->SetAllowKwartal(true);
    belkaR->SetAllowWszystko(true);
    belkaR->Loaded();
    belkaR->SetTypOkresu(tzWszystko);
    belkaR->OnChange = [this](TWoxBelkaFiltrujaca*) { belkaRChange(); };
    gora->addWidget(belkaR, 1);
    lbInfo = new QLabel(QStringLiteral("<a href=\"#\">Więcej</a>"), this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    gora->addWidget(lbInfo);
    uklad->addLayout(gora);

    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));
    QAction* wypakuj = pm->addAction(QStringLiteral("Wypakuj do folderu..."));
    wypakuj->setObjectName(QStringLiteral("Wypakujdofolderu1"));
    connect(wypakuj, &QAction::triggered, this, [this] { RunHandler([this] { Wypakujdofolderu1Click(); }); });
    connect(lbInfo, &QLabel::linkActivated, this, [this] { pm->popup(lbInfo->mapToGlobal(lbInfo->rect().bottomLeft())); });

    sg = new TwoxGrid(this);
    sg->setObjectName(QStringLiteral("sg"));
    sg->SetColCount(11);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("typ"), QStringLiteral("data"), QStringLiteral("tożsamość"), QStringLiteral("plik"),
                          QStringLiteral("z dnia"), QStringLiteral("rozmiar"), QStringLiteral("plików"), QStringLiteral("suma rozmiaru"),
                          QStringLiteral("po kompresji"), QStringLiteral("kompresja")});
    const int szerokosci[] = {34, 90, 80, 150, 260, 120, 80, 60, 100, 90, 80};
    for (int i = 0; i < 11; ++i)
        sg->SetColWidth(i, szerokosci[i]);
    sg->Loaded();
    sg->PopupMenu = pm;
    uklad->addWidget(sg, 1);
}

TeKopieZapasowe::~TeKopieZapasowe()
{
    lista_.Items().clear();
    qDeleteAll(kopie_);
}

void TeKopieZapasowe::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (!wypelniona_)
        FormShow();
}

void TeKopieZapasowe::FormShow()
{
    folder_ = WoxApplication()->FolderKopii_Pierwszy();
    wypelnij();
    wypelniona_ = true;
}

void TeKopieZapasowe::belkaRChange()
{
    // a change that comes before the first fill has finished is left to that fill
    if (wypelniona_ && !wypelnianie_)
        wypelnij();
}

void TeKopieZapasowe::wypelnij()
{
    wypelnianie_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    lista_.Items().clear();
    qDeleteAll(kopie_);
    kopie_ = KopieWFolderze(folder_, belkaR->GetDataOd(), belkaR->GetDataDo());
    for (TKopia* k : kopie_)
        lista_.Items().append(k);
    sg->Fill(&TKopia::StaticClass(), &lista_,
             [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                 auto* k = dynamic_cast<TKopia*>(obj);
                 if (!k)
                     return;
                 g->PutText(row, 1, k->RodzajDoListy());
                 g->PutText(row, 2, k->Data > 0 ? DateTextNZ(k->Data) : QString());
                 g->PutText(row, 3, k->Tozsamosc);
                 g->PutText(row, 4, k->Plik);
                 g->PutText(row, 5, DateTimeText(0, k->DataPliku));
                 g->PutText(row, 6, SizeText(0, QChar(), k->Rozmiar));
                 if (k->InfoOk) {
                     g->PutText(row, 7, QString::number(k->Plikow));
                     g->PutText(row, 8, SizeText(0, QChar(), k->SumaRozmiaru));
                     g->PutText(row, 9, SizeText(0, QChar(), k->PoKompresji));
                     g->PutText(row, 10, k->KompresjaTekst());
                 }
             },
             0, false);
    QGuiApplication::restoreOverrideCursor();
    wypelnianie_ = false;
}

void TeKopieZapasowe::Wypakujdofolderu1Click()
{
    auto* k = dynamic_cast<TKopia*>(sg->CurrentObject());
    if (!k || !QFileInfo::exists(k->Sciezka))
        MsgErrorAbortJoin({QStringLiteral("Wybierz istniejący plik ZIP."), QStringLiteral("\r\n"), k ? k->Sciezka : QString()});
    if (!FileDialogHook)
        return;
    TFileDialogRequest r;
    r.kind = TFileDialogRequest::Folder;
    r.title = QStringLiteral("Wypakuj kopię do...");
    r.folder = TWoxFolder::PathOf(6);
    const std::optional<QString> wybrany = FileDialogHook(r);
    if (!wybrany || wybrany->isEmpty())
        return;
    // a protected backup asks for its password, the stored one offered
    QString haslo;
    if (KopiaZaszyfrowana(k->Sciezka)) {
        TwoxFlexInputBoxArgs args;
        args.Caption = QStringLiteral("Hasło kopii zapasowej");
        args.Label1 = QStringLiteral("#Kopia jest zabezpieczona hasłem. Podaj hasło:");
        args.Text1 = WoxApplication()->GetHasloKopii();
        TwoxFlexInputBoxResult wynik;
        woxFlexInputBox(args, wynik);
        if (!wynik.ok)
            return;
        haslo = wynik.text1;
    }
    TWynikWypakowania w;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = WypakujKopie(k->Sciezka, *wybrany, haslo, w);
    QGuiApplication::restoreOverrideCursor();
    if (!ok) {
        MsgErrorJoin({w.Blad});
        return;
    }
    MsgInfoJoin({QStringLiteral("Pliki wypakowano pomyślnie."), QStringLiteral("\r\n"), QString(QStringLiteral("Ilość plików : ") + QString::number(w.Plikow)),
                 QStringLiteral("\r\n"), SizeText(0, QChar(), w.Rozmiar), QStringLiteral("\r\n"), w.Folder});
}
