/*
 * Turns a pasted invoice XML into one new TFakturaKSEF and hands it to the caller, which has to
 * store it. Pokaz runs the form modally, and two of its buttons fill the shared rec_, one from the
 * XML and the other from pasted JSON. Each starts from a fresh record, so the later click replaces
 * what the earlier one read. The import button joins rec_ with the number and date in the fields,
 * has them checked, asks the user, and leaves the result in wynik_ before it accepts the form.
 */
#include "ksef/exchange/ui/FakturaKSEF_ImportXML.h"

#include "core/woxDefs.h"
#include "core/woxJoin.h"
#include "core/woxKonwersje.h"
#include "core/woxTypes.h"
#include "core/woxZnaki.h"
#include "ksef/exchange/daneKsefMetadaneFaktur.h"
#include "ksef/exchange/ksefImportXML.h"
#include "platform/CodePages.h"
#include "registers/algo.h"
#include "ui/woxEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kCrlf = QStringLiteral("\r\n");

QLabel* etykieta(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}
} // namespace

TeFakturaKSEF_ImportXML::TeFakturaKSEF_ImportXML(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eFakturaKSEF_ImportXML"));
    setWindowTitle(QStringLiteral("Import faktury KSEF z XML"));
    resize(980, 680);
    auto* lay = new QVBoxLayout(this);
    auto* uwaga = etykieta(this, QStringLiteral(
        "To jest opcja dla sytuacji awaryjnych lub testowych. Faktury powinny być automatycznie pobierane z KSEF, bo to "
        "gwarantuje poprawność metadanych. Księgowanie faktury importowanej ręcznie może nie być prawidłowe. Jeśli XML "
        "zaczyna się od deklaracji UTF podanej małymi literami, trzeba ją usunąć."));
    uwaga->setObjectName(QStringLiteral("lbUwaga"));
    lay->addWidget(uwaga);
    auto* siatka = new QGridLayout;
    mTrescXML = new QPlainTextEdit(this);
    mTrescXML->setObjectName(QStringLiteral("mTrescXML"));
    cbZrobUTF = new QCheckBox(QStringLiteral("wklejam tekst w formacie Windows, zamień go na UTF-8"), this);
    cbZrobUTF->setObjectName(QStringLiteral("cbZrobUTF"));
    bOdczytajMetadane = new QPushButton(QStringLiteral("Odczytaj metadane z XML:"), this);
    bOdczytajMetadane->setObjectName(QStringLiteral("bOdczytajMetadane"));
    mMetadane = new QPlainTextEdit(this);
    mMetadane->setObjectName(QStringLiteral("mMetadane"));
    mMetadane->setReadOnly(true);
    eMetadane = new QPlainTextEdit(this);
    eMetadane->setObjectName(QStringLiteral("eMetadane"));
    eMetadane->setMaximumHeight(110);
    bWezMetadane = new QPushButton(QStringLiteral("Weź te metadane"), this);
    bWezMetadane->setObjectName(QStringLiteral("bWezMetadane"));
    siatka->addWidget(etykieta(this, QStringLiteral("Wklej tutaj treść XML:")), 0, 0);
    siatka->addWidget(mTrescXML, 1, 0, 4, 1);
    siatka->addWidget(cbZrobUTF, 5, 0);
    siatka->addWidget(bOdczytajMetadane, 0, 1);
    siatka->addWidget(etykieta(this, QStringLiteral("Metadane z XML:")), 1, 1);
    siatka->addWidget(mMetadane, 2, 1);
    siatka->addWidget(etykieta(this, QStringLiteral("Mam też metadane:")), 3, 1);
    siatka->addWidget(eMetadane, 4, 1);
    siatka->addWidget(bWezMetadane, 5, 1);
    siatka->setColumnStretch(0, 3);
    siatka->setColumnStretch(1, 2);
    lay->addLayout(siatka, 1);
    auto* dol = new QFormLayout;
    eNumerKSEF = new T_woxEdit(this);
    eNumerKSEF->setObjectName(QStringLiteral("eNumerKSEF"));
    eNumerKSEF->SetAlgo(algoFakturaKSEF);
    eNumerKSEF->SetRequired(true);
    eNumerKSEF->setMinimumWidth(320);
    eDataNadaniaNumeru = new QDateTimeEdit(this);
    eDataNadaniaNumeru->setObjectName(QStringLiteral("eDataNadaniaNumeru"));
    eDataNadaniaNumeru->setDisplayFormat(QStringLiteral("dd-MM-yyyy HH:mm"));
    eDataNadaniaNumeru->setCalendarPopup(true);
    // empty until the user or the metadata give it: a date put there by the program would pass
    // for the one the user checked
    eDataNadaniaNumeru->setMinimumDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
    // Qt shows this text instead of the date while the value equals the minimum, so 2000-01-01
    // 00:00 looks blank. It is one space because an empty text would switch the feature off.
    // bGotoweClick reads the same minimum as "no date given".
    eDataNadaniaNumeru->setSpecialValueText(QStringLiteral(" "));
    eDataNadaniaNumeru->setDateTime(eDataNadaniaNumeru->minimumDateTime());
    dol->addRow(QStringLiteral("Numer KSEF:"), eNumerKSEF);
    dol->addRow(QStringLiteral("Data nadania numeru KSEF:"), eDataNadaniaNumeru);
    lay->addLayout(dol);
    bGotowe = new QPushButton(QStringLiteral("Importuj"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    lay->addWidget(bGotowe, 0, Qt::AlignRight);
    // Wraps a click handler so that an EAbort ends only that click and the form stays open with
    // its contents. Other exceptions are not caught here.
    auto chron = [](auto f) {
        return [f] {
            try {
                f();
            } catch (const EAbort&) {
            }
        };
    };
    connect(bOdczytajMetadane, &QPushButton::clicked, this, chron([this] { bOdczytajMetadaneClick(); }));
    connect(bWezMetadane, &QPushButton::clicked, this, chron([this] { bWezMetadaneClick(); }));
    connect(bGotowe, &QPushButton::clicked, this, chron([this] { bGotoweClick(); }));
}

TeFakturaKSEF_ImportXML::~TeFakturaKSEF_ImportXML() = default;

std::unique_ptr<TFakturaKSEF> TeFakturaKSEF_ImportXML::Pokaz()
{
    TeFakturaKSEF_ImportXML w(QApplication::activeWindow());
    // Both conditions are needed: a form closed without import is not accepted, and an accepted
    // one must also carry a record.
    if (w.exec() != QDialog::Accepted || !w.wynik_)
        AbortMsg();
    // Wynik moves the pointer out, so the record outlives the local form w.
    return w.Wynik();
}

QString TeFakturaKSEF_ImportXML::tekst(const QString& wklejony) const
{
    // blanks around a paste are no part of it (an XML declaration must open the text)
    const QString t = wklejony.trimmed();
    // With the box unticked the paste is taken as proper text and only trimmed.
    if (!cbZrobUTF->isChecked())
        return t;
    // UTF-8 bytes that were shown as Windows-1250 characters: read back as UTF-8.
    const QString utf = Utf8ToWide(platform::encode(t, platform::CodePage::Windows1250));
    // When the conversion yields nothing, the trimmed paste is returned, so ticking the box cannot
    // turn a text into an empty one.
    return utf.isEmpty() ? t : utf;
}

void TeFakturaKSEF_ImportXML::PokazMetadane()
{
    mMetadane->setPlainText(rec_.OK ? TFakturaKSEF::OpisMetadanych(rec_.Metadane, false) : QString());
}

void TeFakturaKSEF_ImportXML::bOdczytajMetadaneClick()
{
    // Cleared and redrawn before any check, so a failed reading cannot leave the metadata of an
    // earlier invoice on screen or ready for import.
    rec_ = TMetadaneFakturyRec();
    PokazMetadane();
    const QString xml = tekst(mTrescXML->toPlainText());
    if (!LooksLikeXml(xml))
        MsgErrorAbortJoin({QStringLiteral("To nie wygląda, jak dobry XML!")});
    // A converted paste is text already; one as it stands is read by its own declaration.
    if (cbZrobUTF->isChecked())
        TFakturaKSEF::MetadaneZXML(xml, rec_);
    else
        TFakturaKSEF::MetadaneZTekstuXML(xml.toUtf8(), rec_);
    if (rec_.OK) {
        PokazMetadane();
        return;
    }
    // The reason is copied first because the reset on the next line wipes it. The reset drops
    // fields that were filled before the reading failed.
    const QString blad = rec_.Blad;
    rec_ = TMetadaneFakturyRec();
    MsgErrorAbortJoin({QStringLiteral("To nie wygląda, jak dobra faktura KSEF."), kCrlf, QStringLiteral("Nie odczytałem metadanych."),
                       kCrlf, blad});
}

void TeFakturaKSEF_ImportXML::bWezMetadaneClick()
{
    rec_ = TMetadaneFakturyRec();
    // Set by hand so that PokazMetadane prints the metadata however few fields the JSON supplied.
    rec_.OK = true;
    // What the row does not give stays empty; the import's checks then say what is missing.
    TMetadaneFaktur::MetadaneZJSON(tekst(eMetadane->toPlainText()), rec_.Metadane);
    rec_.TypFaktury = rec_.Metadane.TypFaktury;
    PokazMetadane();
    eNumerKSEF->setText(rec_.Metadane.NumerKSEF);
    // Zero means the JSON gave no date; the field then keeps its present value.
    if (rec_.Metadane.DataNumeruKSEF != 0)
        eDataNadaniaNumeru->setDateTime(DateTimeToQDateTime(rec_.Metadane.DataNumeruKSEF));
}

void TeFakturaKSEF_ImportXML::bGotoweClick()
{
    const QString numer = eNumerKSEF->text().trimmed();
    // An untouched field gives 0 here, not the year 2000, so the check below can tell a missing
    // date from a real one.
    const TDateTime data = eDataNadaniaNumeru->dateTime() == eDataNadaniaNumeru->minimumDateTime()
                               ? TDateTime(0)
                               : QDateTimeToDateTime(eDataNadaniaNumeru->dateTime());
    // Runs before the question and the build. The number and date come from the fields, which the
    // user may have changed since rec_ was filled.
    SprawdzNumerImportuKSEF(rec_, numer, data);
    // Works on a copy, so rec_ stays as it was read when the user answers no. The field values
    // replace the number and date from the metadata.
    TMetadaneFaktury m = rec_.Metadane;
    m.NumerKSEF = numer;
    m.DataNumeruKSEF = data;
    if (!MsgAskJoin({QStringLiteral("Czy na pewno ręcznie wprowadzić taką fakturę KSEF?"), kCrlf, numer, QStringLiteral("z"),
                     DateTimeToQDateTime(data).toString(QStringLiteral("dd-MM-yyyy hh:mm")), kCrlf,
                     TFakturaKSEF::OpisMetadanych(m, true)}))
        return;
    // The XML is taken from the editor again at this moment, through the same conversion as for
    // reading the metadata. wynik_ is set before accept because Pokaz requires both.
    wynik_ = TFakturaKSEF::CreateZXML(m, tekst(mTrescXML->toPlainText()));
    accept();
}
