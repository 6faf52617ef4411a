#include "jpk/ui/TePodpis.h"

#include "core/woxDefs.h"
#include "core/woxGly.h"
#include "core/woxJoin.h"
#include "core/woxOdmiana.h"
#include "core/woxStatus.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TePodpis::TePodpis(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TePodpis"));
    setWindowTitle(QStringLiteral("Podpis elektroniczny"));
    resize(552, 595);
    auto* uklad = new QVBoxLayout(this);
    auto* uwaga = new QLabel(
        QStringLiteral("Certyfikaty z karty inteligentnej muszą zostać wcześniej zaimportowane. Widoczne są wyłącznie te "
                       "certyfikaty, które zostały zaimportowane do lokalnego magazynu certyfikatów. \r\nCertyfikaty muszą "
                       "być ważne. Musisz mieć dostępny klucz prywatny.\r\n"),
        this);
    uwaga->setObjectName(QStringLiteral("lbUwaga"));
    uwaga->setWordWrap(true);
    uklad->addWidget(uwaga);
    // the program's store of certificates is a folder of files: say which
    auto* magazyn = new QLabel(JoinScalarValues({QStringLiteral("Lokalny magazyn certyfikatów (pliki .p12, .pfx, .pem, .crt):"),
                                                 FolderCertyfikatow()}),
                               this);
    magazyn->setObjectName(QStringLiteral("lbMagazyn"));
    magazyn->setWordWrap(true);
    magazyn->setTextInteractionFlags(Qt::TextSelectableByMouse);
    uklad->addWidget(magazyn);

    auto* naglowek = new QHBoxLayout;
    naglowek->addWidget(new QLabel(QStringLiteral("Dostępne certyfikaty:"), this));
    naglowek->addStretch(1);
    bOdswiez = new TwoxClickableLabel(this);
    bOdswiez->setObjectName(QStringLiteral("bOdswiez"));
    bOdswiez->SetCaptionAndGlyph(QStringLiteral("Odśwież listę certyfikatów"), b_Powtorz);
    bOdswiez->setMinimumWidth(bOdswiez->fontMetrics().horizontalAdvance(bOdswiez->Caption()) + 40);
    bOdswiez->OnClick = [this](T_woxLabel*) { RunHandler([this] { bOdswiezClick(); }); };
    naglowek->addWidget(bOdswiez);
    uklad->addLayout(naglowek);

    lbCert = new QListWidget(this);
    lbCert->setObjectName(QStringLiteral("lbCert"));
    lbCert->setSortingEnabled(true);
    connect(lbCert, &QListWidget::itemSelectionChanged, this, [this] { RunHandler([this] { lbCertClick(); }); });
    connect(lbCert, &QListWidget::itemDoubleClicked, this, [this] { RunHandler([this] { bPodpiszClick(); }); });
    uklad->addWidget(lbCert, 1);

    auto* pola = new QGridLayout;
    auto pole = [&](int wiersz, const QString& napis, const char* nazwa) {
        pola->addWidget(new QLabel(napis, this), wiersz, 0, Qt::AlignTop);
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nazwa));
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pola->addWidget(l, wiersz, 1);
        return l;
    };
    lbPlik = pole(0, QStringLiteral("Plik, który chcesz podpisać:"), "lbPlik");
    lbSigned = pole(1, QStringLiteral("Nazwa pliku z podpisem:"), "lbSigned");
    lbFolder = pole(2, QStringLiteral("lokalizacja:"), "lbFolder");
    lbWybrany = pole(3, QStringLiteral("Wybrany certyfikat:"), "lbWybrany");
    lbWybrany->setText(QStringLiteral("- wybierz - "));
    pola->setColumnStretch(1, 1);
    uklad->addLayout(pola);

    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    bWeryfikuj = new QPushButton(QStringLiteral("Weryfikuj"), this);
    bWeryfikuj->setObjectName(QStringLiteral("bWeryfikuj"));
    bWeryfikuj->setEnabled(false);
    bPodpisz = new QPushButton(QStringLiteral("Podpisz!"), this);
    bPodpisz->setObjectName(QStringLiteral("bPodpisz"));
    connect(bPodpisz, &QPushButton::clicked, this, [this] { RunHandler([this] { bPodpiszClick(); }); });
    przyciski->addWidget(bWeryfikuj);
    przyciski->addWidget(bPodpisz);
    uklad->addLayout(przyciski);
}

QString TePodpis::NazwaPlikuPodpisanego() const
{
    return plik_.isEmpty() ? QString() : plik_ + QStringLiteral(".signed.xml");
}

void TePodpis::showEvent(QShowEvent* event)
{
    TwoxForm::showEvent(event);
    if (wypelnione_)
        return;
    RunHandler([this] { FormShow(); });
}

void TePodpis::FormShow()
{
    const QString podpisany = NazwaPlikuPodpisanego();
    lbPlik->setText(plik_.isEmpty() ? QString() : QFileInfo(plik_).fileName());
    lbFolder->setText(podpisany.isEmpty() ? QString() : QFileInfo(podpisany).absolutePath());
    lbSigned->setText(podpisany.isEmpty() ? QString() : QFileInfo(podpisany).fileName());
    wypelnione_ = true;
    certyfikaty_ = ListaCertyfikatow(lbCert);
    OpiszWybrany();
}

TPodpisCertyfikaty TePodpis::ListaCertyfikatow(QListWidget* Items)
{
    const TPodpisCertyfikaty c = CertyfikatyFolderu(FolderCertyfikatow(), Now());
    if (Items) {
        const QSignalBlocker blokada(Items);
        Items->clear();
        for (int i = 0; i < c.size(); ++i) {
            auto* p = new QListWidgetItem(LiniaCertyfikatu(c.at(i)), Items);
            p->setData(Qt::UserRole, i);
        }
    }
    return c;
}

void TePodpis::WybierzCertyfikat(const TPodpisCertyfikat& Record)
{
    wybrany_ = Record;
    OpiszWybrany();
}

void TePodpis::OpiszWybrany() { lbWybrany->setText(OpisCertyfikatu(wybrany_)); }

void TePodpis::bOdswiezClick()
{
    certyfikaty_ = ListaCertyfikatow(lbCert);
    OpiszWybrany();
    PokazStatusJoin({QStringLiteral("Certyfikaty ważne dzisiaj:"),
                     PluralText(int(certyfikaty_.size()), QStringLiteral("certyfikat"), QStringLiteral("certyfikaty"),
                                QStringLiteral("certyfikatów"), QStringLiteral("brak"))});
}

void TePodpis::lbCertClick()
{
    const QList<QListWidgetItem*> wybrane = lbCert->selectedItems();
    if (wybrane.isEmpty()) {
        wybrany_ = TPodpisCertyfikat();
        OpiszWybrany();
        return;
    }
    const int i = wybrane.first()->data(Qt::UserRole).toInt();
    if (i >= 0 && i < certyfikaty_.size())
        WybierzCertyfikat(certyfikaty_.at(i));
}

void TePodpis::bPodpiszClick()
{
    if (!wybrany_.Usable || wybrany_.Certificate.isEmpty())
        MsgErrorAbortJoin({QStringLiteral("Nie wybrano certyfikatu!")});
    // the key's password is asked for this signing only: never kept, never written anywhere
    QString haslo;
    if (CertyfikatWymagaHasla(wybrany_)) {
        TwoxFlexInputBoxArgs a;
        a.Caption = QStringLiteral("Podpis elektroniczny");
        a.Label1 = QStringLiteral("#Hasło klucza prywatnego:");
        TwoxFlexInputBoxResult r;
        woxFlexInputBox(a, r);
        if (!r.ok)
            return;
        haslo = r.text1;
    }
    TWynikPodpisu w;
    try {
        w = PodpiszProbke(wybrany_, haslo, NazwaPlikuPodpisanego(), plik_);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        MsgInfoJoin({QStringLiteral("Nie udało się podpisać pliku!"), QStringLiteral("\r\n"), QString::fromUtf8(e.what())});
        return;
    }
    haslo.fill(QLatin1Char('\0'));
    if (!w.BladZapisu.isEmpty())
        MsgErrorJoin({QStringLiteral("Nie udało się zapisać podpisanego pliku:"), NazwaPlikuPodpisanego(), QStringLiteral("\r\n"),
                      w.BladZapisu});
    if (w.Zweryfikowany)
        MsgInfoJoin({QStringLiteral("Podpis został zweryfikowany pomyślnie."), QStringLiteral("\r\n"), w.Kod,
                     QStringLiteral("\r\n"), w.Raport});
    else
        MsgInfoJoin({QStringLiteral("Nie udało się zweryfikować podpisu!"), QStringLiteral("\r\n"), w.Raport});
}
