#include "registers/ui/TeBialaLista.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::function<void(TeBialaLista*)> TeBialaLista::ModalnyTest;

namespace {

QString bialaDlgCyfry(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out += c;
    return out;
}

} // namespace

TeBialaLista::TeBialaLista(QWidget* owner) : TwoxForm(owner)
{
    setWindowTitle(QStringLiteral("Nowa weryfikacja"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Zweryfikuj na Białej Liście:"), this));
    auto* form = new QFormLayout;
    eNIP = new QLineEdit(this);
    eNIP->setObjectName(QStringLiteral("eNIP"));
    eRegon = new QLineEdit(this);
    eRegon->setObjectName(QStringLiteral("eRegon"));
    eKonto = new QLineEdit(this);
    eKonto->setObjectName(QStringLiteral("eKonto"));
    eData = new QDateEdit(this);
    eData->setObjectName(QStringLiteral("eData"));
    eData->setCalendarPopup(true);
    eData->setDisplayFormat(QStringLiteral("d-MM-yyyy"));
    eData->setDate(DateTimeToQDate(Date()));
    lNIP_ = new QLabel(QStringLiteral("NIP:"), this);
    lRegon_ = new QLabel(QStringLiteral("REGON:"), this);
    lKonto_ = new QLabel(QStringLiteral("Numer konta:"), this);
    form->addRow(lNIP_, eNIP);
    form->addRow(lRegon_, eRegon);
    form->addRow(lKonto_, eKonto);
    form->addRow(new QLabel(QStringLiteral("stan na dzień:"), this), eData);
    lay->addLayout(form);
    bSprawdz = new QPushButton(QStringLiteral("Sprawdź!"), this);
    bSprawdz->setObjectName(QStringLiteral("bSprawdz"));
    bSprawdz->setDefault(true);
    lay->addWidget(bSprawdz);
    connect(bSprawdz, &QPushButton::clicked, this, [this] { bSprawdzClick(); });
}

void TeBialaLista::UstawTyp(TTypWeryfikacji Typ)
{
    const bool nip = Typ == wgDowolny || Typ == wgNIP || Typ == wgNIP_iKonta;
    const bool regon = Typ == wgDowolny || Typ == wgREGON || Typ == wgREGON_iKonta;
    const bool konto = Typ == wgDowolny || Typ == wgKonta || Typ == wgNIP_iKonta || Typ == wgREGON_iKonta;
    eNIP->setVisible(nip);
    lNIP_->setVisible(nip);
    eRegon->setVisible(regon);
    lRegon_->setVisible(regon);
    eKonto->setVisible(konto);
    lKonto_->setVisible(konto);
}

void TeBialaLista::bSprawdzClick()
{
    const QString caption = bSprawdz->text();
    bSprawdz->setText(QStringLiteral("Sprawdzam..."));
    try {
        // An edit hidden for the kind of query gives nothing, whatever it holds.
        auto wartosc = [](QLineEdit* e) { return e->isHidden() ? QString() : bialaDlgCyfry(e->text()); };
        plik_ = TBialaLista::Zapytaj(wartosc(eNIP), wartosc(eRegon), wartosc(eKonto), QDateToDateTime(eData->date()));
        bSprawdz->setText(caption);
        accept();
    } catch (const std::exception& e) {
        bSprawdz->setText(caption);
        const auto* ex = dynamic_cast<const Exception*>(&e);
        if (dynamic_cast<const EAbort*>(&e))
            return;   // the download's own message was shown
        MsgErrorJoin({QStringLiteral("Problem z Białą Listą."), QStringLiteral("\r\n"), ex ? ex->Message() : QString::fromUtf8(e.what())});
    }
}

QString TeBialaLista::uruchom(TeBialaLista& dlg)
{
    if (ModalnyTest) {
        ModalnyTest(&dlg);
        return dlg.result() == QDialog::Accepted ? dlg.plik_ : QString();
    }
    return dlg.exec() == QDialog::Accepted ? dlg.plik_ : QString();
}

QString TeBialaLista::NowaWeryfikacja(TTypWeryfikacji Typ)
{
    TeBialaLista dlg;
    dlg.UstawTyp(Typ);
    return uruchom(dlg);
}

QString TeBialaLista::PowtorzWeryfikacje(const QString& Plik)
{
    QString nip, konto, regon;
    const TTypWeryfikacji typ = RozpoznajPlik(Plik, nip, konto, regon);
    if (typ == wgDowolny)
        MsgErrorAbortJoin({QStringLiteral("Nie rozpoznałem metody poprzedniej weryfikacji."), QStringLiteral("\r\n"),
                           QStringLiteral("Wykonaj od zera nową weryfikację.")});
    TeBialaLista dlg;
    dlg.UstawTyp(typ);
    dlg.eNIP->setText(nip);
    dlg.eRegon->setText(regon);
    dlg.eKonto->setText(konto);
    return uruchom(dlg);
}

bool TeBialaLista::PokazStatusNIP(const QString& NIP)
{
    const auto b = TBialaLista::CreateZapytanie(wgNIP, 0, QString(), QString(), NIP);
    MsgInfo(b->Tekst());
    return b->Czynny();
}
