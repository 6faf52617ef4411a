// The start tests' answerers of modal windows answer each window once, and a new dialog made
// where a freed one lay (the same address) is a new window to them: it is answered too, not
// taken for the old one and left to hang.
#include "OknaModalneWTescie.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>

namespace {

struct Odpowiadajacy {
    const char* nazwa;
    // Makes the answerer; the list it returns is its record of the windows it saw.
    std::function<std::pair<std::shared_ptr<void>, const QStringList*>()> utworz;
};

class OdpowiedziOknom : public ::testing::TestWithParam<Odpowiadajacy> {};

TEST_P(OdpowiedziOknom, DialogPodAdresemZwolnionegoDostajeSwojaOdpowiedz)
{
    auto [odpowiadajacy, widziane] = GetParam().utworz();

    // Both dialogs live in one buffer, so the second one surely has the first one's address.
    alignas(QDialog) unsigned char miejsce[sizeof(QDialog)];
    void* adresy[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto* d = new (miejsce) QDialog;
        adresy[i] = d;
        bool wisial = false;
        // a dialog nobody answers would hang the test: end it here and say so
        QTimer straz;
        straz.setSingleShot(true);
        QObject::connect(&straz, &QTimer::timeout, d, [d, &wisial] {
            wisial = true;
            d->done(QDialog::Rejected);
        });
        straz.start(3000);
        d->exec();
        EXPECT_FALSE(wisial) << GetParam().nazwa << ": dialog " << i + 1 << " was not answered";
        d->~QDialog();
    }
    ASSERT_EQ(adresy[0], adresy[1]);
    EXPECT_EQ(widziane->size(), 2) << widziane->join(QLatin1Char(',')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    KazdyOdpowiadajacy, OdpowiedziOknom,
    ::testing::Values(
        Odpowiadajacy{"kolejnym oknom, krok",
                      [] {
                          auto o = std::make_shared<OdpowiedzKolejnymOknom>();
                          for (int i = 0; i < 2; ++i)
                              o->Dodaj("QDialog", [](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
                          return std::pair<std::shared_ptr<void>, const QStringList*>{o, &o->otwarte};
                      }},
        Odpowiadajacy{"kolejnym oknom, anulowanie nieoczekiwanego",
                      [] {
                          auto o = std::make_shared<OdpowiedzKolejnymOknom>();
                          return std::pair<std::shared_ptr<void>, const QStringList*>{o, &o->nieoczekiwane};
                      }},
        Odpowiadajacy{"oknom modalnym",
                      [] {
                          auto o = std::make_shared<OdpowiedzOknomModalnym>(nullptr);
                          return std::pair<std::shared_ptr<void>, const QStringList*>{o, &o->otwarte};
                      }}),
    [](const ::testing::TestParamInfo<Odpowiadajacy>& i) { return std::to_string(i.index); });

} // namespace
