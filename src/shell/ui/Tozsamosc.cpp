#include "shell/ui/Tozsamosc.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxZnaki.h"
#include "shell/woxAplikacja.h"
#include "shell/woxTozsamosc.h"
#include "shell/woxTozsamosci.h"
#include "ui/WoxPanelDane.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first four words of a register name cut to 64 characters, letters, digits and blanks only.
QString proponowanaNazwaTozsamosci(const QString& nazwa)
{
    const QStringList slowa = OnlyAlnumSpace(nazwa.left(MaksDlugoscNazwyTozsamosci)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return slowa.mid(0, 4).join(QLatin1Char(' '));
}

} // namespace

TeTozsamosc::TeTozsamosc(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Nowa tożsamość"));
    SetBorderWidth(8);
    resize(693, 423);
    setWindowOpacity(250.0 / 255.0);
    auto* uklad = new QVBoxLayout(this);
    auto* wstep = new QLabel(QStringLiteral("<b>Trzeba utworzyć nową tożsamość.</b><br>Tożsamość to pakiet danych firmy. Musisz "
                                            "utworzyć tożsamość - tam będą przechowywane Twoje dane.<br>W programie możesz mieć "
                                            "więcej niż jedną tożsamość, a każda z nich jest odrębna."),
                             this);
    wstep->setWordWrap(true);
    uklad->addWidget(wstep);

    auto* wierszNip = new QHBoxLayout;
    wierszNip->addWidget(new QLabel(QStringLiteral("NIP firmy:"), this));
    eNIP = new QLineEdit(this);
    eNIP->setObjectName(QStringLiteral("eNIP"));
    eNIP->setPlaceholderText(QStringLiteral("Wpisz numer NIP"));
    eNIP->installEventFilter(this);
    wierszNip->addWidget(eNIP);
    auto* szukaj = new QPushButton(QStringLiteral("Szukaj"), this);
    connect(szukaj, &QPushButton::clicked, this, [this] { eNIPButtonClick(true); });
    wierszNip->addWidget(szukaj);
    uklad->addLayout(wierszNip);

    auto* wierszNazwy = new QHBoxLayout;
    wierszNazwy->addWidget(new QLabel(QStringLiteral("Nazwa nowej tożsamości:"), this));
    eNazwa = new QLineEdit(this);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    eNazwa->setMaxLength(MaksDlugoscNazwyTozsamosci);
    eNazwa->setPlaceholderText(QStringLiteral("Skrócona nazwa firmy"));
    wierszNazwy->addWidget(eNazwa);
    uklad->addLayout(wierszNazwy);

    pDane = new TWoxPanelDane(this);
    pDane->SetButtonWybierz(false);
    pDane->SetMemoLabelCaption(QStringLiteral("Dane firmy, dla której tworzysz tożsamość:"));
    pDane->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, daneUlica, daneNIP, daneKonto, daneTelef, daneEmail}));
    uklad->addWidget(pDane, 1);

    auto* dol = new QHBoxLayout;
    lbFolderPrzechowywania = new QLabel(this);
    dol->addWidget(lbFolderPrzechowywania, 1);
    bWygeneruj = new QPushButton(QStringLiteral("Utwórz tożsamość"), this);
    bWygeneruj->setDefault(true);
    bWygeneruj->setStyleSheet(QStringLiteral("background-color: rgb(185, 208, 91);"));
    connect(bWygeneruj, &QPushButton::clicked, this, [this] {
        try {
            bWygenerujClick();
        } catch (const EAbort&) {
        }
    });
    dol->addWidget(bWygeneruj);
    uklad->addLayout(dol);
    OnShow = [this](TwoxForm*) { FormShow(); };
}

QString TeTozsamosc::Folder() const { return FolderNowejTozsamosci(eNazwa->text()); }
QString TeTozsamosc::PlikADO() const { return Folder() + QStringLiteral("/woxvelto.db"); }
QString TeTozsamosc::GetConnectionString() const { return ConnectionStringTozsamosci(PlikADO()); }

bool TeTozsamosc::UtworzTozsamosc(const QString& Folder, const QString& PlikADO, const QString& Nazwa,
                                  const QString& ConnectionString, const TDane* Dane)
{
    return ::UtworzTozsamosc(Folder, PlikADO, Nazwa, ConnectionString, Dane);
}

void TeTozsamosc::FormShow()
{
    lbFolderPrzechowywania->setText(QStringLiteral("Aktualny folder przechowywania:\n") + WoxApplication()->FolderPrzechowywania());
}

void TeTozsamosc::eNIPButtonClick(bool ZPrzycisku)
{
    const QString nip = eNIP->text().trimmed();
    const bool dobry = UslugiIdentyfikatorow.SprawdzNIP && UslugiIdentyfikatorow.SprawdzNIP(nip, false);
    if (!dobry) {
        if (ZPrzycisku)
            MsgErrorAbort(QStringLiteral("Numer NIP nie jest poprawny!"));
        return;
    }
    if (!TozsamoscHooks.SzukajWRegon) {
        PrzeniesNIP();
        return;
    }
    TDane znalezione;
    bool jest = false;
    QString powod;
    try {
        jest = TozsamoscHooks.SzukajWRegon(nip, znalezione);
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        powod = e.Message();
    }
    if (jest) {
        eNazwa->setText(proponowanaNazwaTozsamosci(znalezione.Nazwa()));
        pDane->SetDane(&znalezione);
        PrzeniesNIP();
        return;
    }
    // Whatever the register said, the typed NIP stays with the company the user fills in.
    PrzeniesNIP();
    if (ZPrzycisku)
        MsgBoxJoin({QStringLiteral("Nie znalazłem w rejestrze REGON firmy o numerze NIP"), nip, QStringLiteral("\r\n"),
                    powod, QStringLiteral("\r\n"),
                    QStringLiteral("Wpisz dane firmy ręcznie: kliknij „Edytuj” w polu danych firmy.")},
                   powod.isEmpty() ? mkInfo : mkError);
}

void TeTozsamosc::PrzeniesNIP()
{
    const QString nip = eNIP->text().trimmed();
    if (nip.isEmpty())
        return;
    TDane* d = pDane->Dane();
    if (d && !d->NIP().isEmpty())
        return;
    TDane zNipem;
    zNipem.CopyFrom(d);
    zNipem.SetNIP(nip);
    pDane->SetDane(&zNipem);
}

void TeTozsamosc::eNIPExit()
{
    if (eNazwa->text().isEmpty())
        eNIPButtonClick(false);
}

bool TeTozsamosc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == eNIP && event->type() == QEvent::FocusOut) {
        try {
            eNIPExit();
        } catch (const EAbort&) {
        }
    }
    return TwoxForm::eventFilter(watched, event);
}

void TeTozsamosc::bWygenerujClick()
{
    const QString nazwa = eNazwa->text();
    SprawdzNowaTozsamosc(nazwa, eNIP->text());
    PrzeniesNIP();
    if (!UtworzTozsamosc(Folder(), PlikADO(), nazwa, GetConnectionString(), pDane->Dane()))
        return;
    SzukajTozsamosci();
    MsgInfoJoin({QStringLiteral("Utworzyłem nową tożsamość."), QStringLiteral("\r\n"), nazwa, QStringLiteral("\r\n"),
                 QStringLiteral("Uruchom program ponownie, aby zobaczyć zmiany.")});
    accept();
}

bool NowaTozsamoscDialog()
{
    TeTozsamosc okno;
    return okno.exec() == QDialog::Accepted;
}
