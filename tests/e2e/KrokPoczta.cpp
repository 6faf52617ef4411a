// The first invoice's PDF mailed from the prints list to the buyer through the mail area's own
// SMTP peer on 127.0.0.1; the mail editor is answered as a person would, offscreen.
#include "MiesiacKsiegowegoFixture.h"

#include "MailPeers.h"

#include "core/Ustawienia.h"
#include "core/woxDane.h"
#include "documents/Wox_dm_Faktury.h"
#include "mail/Email.h"
#include "mail/store/ui/TeEmail_Edytuj.h"
#include "mail/store/woxDef_Mail.h"
#include "mail/woxChilkat.h"
#include "sales/ui/TeFakturyPliki.h"
#include "store/woxBazaX1.h"
#include "ui/WoxBelkaFiltrujaca.h"
#include "ui/woxHandlers.h"
#include "store/Wox_dm.h"
#include "core/woxDefs.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <iostream>

void MiesiacKsiegowego::krokPoczta()
{
    if (!mailtest::pythonHas(QStringLiteral("aiosmtpd"))) {
        std::cout << "[ pominięte ] poczta: python3-aiosmtpd is not installed: no local SMTP peer\n";
        return;
    }
    mailtest::TestCa ca;
    ASSERT_TRUE(ca.make(QStringLiteral("poczta-ca"))) << "openssl could not make the test authority";
    mailtest::SmtpPeer smtp;
    ASSERT_TRUE(smtp.start(ca, false)) << smtp.process.output().toStdString();
    // the machine trusts the peer's authority, as a company's own mail server would be trusted
    ChilkatCaFile = ca.caCert;
    struct TPrzywroc {
        ~TPrzywroc() { ChilkatCaFile.clear(); }
    } przywroc;

    // the account window's "Zapisz" and the settings' default account
    {
        TKontoPocztowe k(mailtest::kUser);
        k.Login = mailtest::kUser;
        k.Serwer = QStringLiteral("127.0.0.1");
        k.Port = QString::number(smtp.port);
        k.SetHaslo(mailtest::kPassword);
        k.Zapisz();
        TKontoPocztowe::ZwolnijKonta();
    }
    Ustawienia()->SetStr(37, mailtest::kUser);
    // "edytuj mail przed wysłaniem": the bookkeeper looks at each mail before it leaves
    Ustawienia()->SetBool(43, true);
    // the buyer's address on the invoice, as the contractor's card would give it
    fakturaPLN->Lock();
    fakturaPLN->Nabywca()->Setemail(QStringLiteral("ksiegowosc@gesla-jazn.test"));
    fakturaPLN->Unlock();
    // a KSeF invoice is mailed only with its KSeF number, which the FA(3) step recorded
    ASSERT_FALSE(fakturaPLN->NumerFakturyKSEF().isEmpty());

    // the main window's period bar on June, where the bookkeeper's lists look
    ASSERT_FALSE(GlownaBelka.isNull());
    GlownaBelka->SetTypOkresu(tzMiesiac);
    GlownaBelka->SetDataOd(EncodeDateTime(2026, 6, 1));
    GlownaBelka->SetDataDo(EncodeDateTime(2026, 6, 30));

    TeFaktury_Wydruki okno;
    okno.show();
    okno.WybierzFakture(fakturaPLN);
    ASSERT_EQ(okno.Wybrana(), fakturaPLN) << "the list of June holds the invoice";
    // the mail editor: once its page has loaded the body, "wyślij natychmiast" ticked, then "Gotowe"
    int edycji = 0;
    QElapsedTimer otwarty;
    QTimer czekaj;
    czekaj.setInterval(50);
    QObject::connect(&czekaj, &QTimer::timeout, [&] {
        auto* e = qobject_cast<TeEmail_Edytuj*>(QApplication::activeModalWidget());
        if (!e || !e->isVisible() || edycji > 0)
            return;
        if (!otwarty.isValid())
            otwarty.start();
        if (otwarty.elapsed() < 2000)
            return;
        ++edycji;
        e->cbWyslijNatychmiast->setChecked(true);
        RunHandler([e] { e->bGotoweClick(); });
    });
    czekaj.start();
    odpowiedzi.reguly << qMakePair(QStringLiteral("Czy na pewno wysłać klientowi fakturę KSEF?"), true)
                      << qMakePair(QStringLiteral("wysłać"), true);
    okno.bWyslijPDFClick();
    czekaj.stop();
    EXPECT_EQ(edycji, 1) << komunikaty().toStdString();

    ASSERT_EQ(smtp.messages().size(), 1) << komunikaty().toStdString();
    QFile eml(smtp.messages().first());
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    const QByteArray tresc = eml.readAll();
    EXPECT_TRUE(tresc.contains("ksiegowosc@gesla-jazn.test")) << tresc.left(1500).toStdString();
    EXPECT_TRUE(tresc.contains("application/pdf")) << tresc.left(1500).toStdString();
    // the mail stays in the buffer, sent
    int wyslanych = 0;
    for (int i = 0; i < BazaMaili()->Count(); ++i)
        if (auto* m = dynamic_cast<TwoxMail*>(BazaMaili()->GetItem(i)); m && m->Wyslany())
            ++wyslanych;
    EXPECT_EQ(BazaMaili()->Count(), 1);
    EXPECT_EQ(wyslanych, 1);
}
