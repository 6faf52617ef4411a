#include "RejestryPeer.h"
#include "registers/ui/TeBialaLista.h"

#include <QLineEdit>
#include <QPushButton>

using rejestrytest::RejestryPeer;

TEST_F(RejestryPeer, WhiteListDialogSendsDigitsOnlyAndStaysOpenOnErrors)
{
    TeBialaLista::ModalnyTest = [](TeBialaLista* dlg) {
        dlg->eNIP->setText(QStringLiteral("526-025-02-74"));
        dlg->eKonto->setText(QStringLiteral("zignorowane 61109010140000071219812874"));   // hidden for this kind
        dlg->bSprawdzClick();
    };
    const QString plik = TeBialaLista::NowaWeryfikacja(wgNIP);
    EXPECT_TRUE(plik.endsWith(QLatin1String("search-nip-5260250274-2026-06-15.json"))) << qPrintable(plik);
    EXPECT_EQ(requests().last().value(QStringLiteral("path")).toString(), QStringLiteral("/api/search/nip/5260250274"));

    TeBialaLista::ModalnyTest = [](TeBialaLista* dlg) {
        dlg->eNIP->setText(QStringLiteral("5260250274"));
        dlg->eRegon->setText(QStringLiteral("000002217"));
        dlg->bSprawdzClick();
        EXPECT_EQ(dlg->bSprawdz->text(), QStringLiteral("Sprawdź!"));
    };
    EXPECT_EQ(TeBialaLista::NowaWeryfikacja(wgDowolny), QString());
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Problem z Białą Listą. \r\nNie można podać jednocześnie NIP i REGON."));

    // a repeat is the same kind of query with the numbers of the file's name
    TeBialaLista::ModalnyTest = [](TeBialaLista* dlg) {
        EXPECT_EQ(dlg->eNIP->text(), QStringLiteral("5260250274"));
        EXPECT_EQ(dlg->eKonto->text(), QStringLiteral("61109010140000071219812874"));
        EXPECT_FALSE(dlg->eRegon->isVisibleTo(dlg));
        dlg->bSprawdzClick();
    };
    const QString check = TeBialaLista::PowtorzWeryfikacje(
        QStringLiteral("check-nip-5260250274-bank-account-61109010140000071219812874-2026-06-01.json"));
    EXPECT_TRUE(check.endsWith(QLatin1String("check-nip-5260250274-bank-account-61109010140000071219812874-2026-06-15.json")));
    EXPECT_THROW(TeBialaLista::PowtorzWeryfikacje(QStringLiteral("search-nip-12-2026-06-15.json")), EAbort);
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Nie rozpoznałem metody poprzedniej weryfikacji.")));
    TeBialaLista::ModalnyTest = nullptr;
}
