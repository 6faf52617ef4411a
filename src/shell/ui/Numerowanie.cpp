/*
 * Edits one numbering series: prefix, suffix pattern, number of digits and, where supported, the
 * price type. The constructor builds the fields, connects them and fills them from the series
 * through FormShow. While the user types, only the suffix preview changes; the series itself is
 * written by ZastosujNumerowanie, called by the OK button and by the request for the next number.
 * EdytujNumerowanie runs the window, and ZarejestrujEdytorNumerowania puts it behind a hook.
 */
#include "shell/ui/Numerowanie.h"

#include "core/woxDefs.h"
#include "shell/woxNumerowanieFormat.h"
#include "store/woxNumerowanie.h"
#include "ui/woxMenuLabel.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The window keeps a reference to N and writes into it, so the series must outlive the window.
TeNumerowanie::TeNumerowanie(TNumerowanie& N, QWidget* owner) : TwoxForm(owner), Numerowanie(N)
{
    SetBorderWidth(8);
    resize(552, 366);
    auto* uklad = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    ePrefiks = new QLineEdit(this);
    f->addRow(QStringLiteral("Prefiks:"), ePrefiks);
    eWzorzecSufiksu = new QComboBox(this);
    eWzorzecSufiksu->setEditable(true);
    // Comes after setEditable(true), because a combo box that is not editable has no line edit and
    // would return null here.
    eWzorzecSufiksu->lineEdit()->installEventFilter(this);
    f->addRow(QStringLiteral("Wzorzec sufiksu:"), eWzorzecSufiksu);
    eAktualnySufiks = new QLineEdit(this);
    eAktualnySufiks->setReadOnly(true);
    eAktualnySufiks->setStyleSheet(QStringLiteral("background-color: rgb(238, 238, 238);"));
    f->addRow(QStringLiteral("Aktualny sufiks:"), eAktualnySufiks);
    eIloscCyfr = new QSpinBox(this);
    eIloscCyfr->setRange(0, 12);
    f->addRow(QStringLiteral("Ilość cyfr znaczących:"), eIloscCyfr);
    lbTypCeny = new QLabel(QStringLiteral("Cena dla nowych dokumentów:"), this);
    lbJakaCena = new TWoxMenuLabel(this);
    lbJakaCena->setObjectName(QStringLiteral("lbJakaCena"));
    f->addRow(lbTypCeny, lbJakaCena);
    uklad->addLayout(f);
    lbKSEF = new QLabel(QStringLiteral("UWAGA: KSeF wymaga bezwzględnej unikalności numeracji dla faktur!\n"
                                       "Brany pod uwagę jest rodzaj faktury i numer NIP z całej historii w KSeF.\n"
                                       "Jeśli fakturujesz na kilku stanowiskach, w kilku miejscach lub za pomocą różnych "
                                       "aplikacji, BEZWZGLĘDNIE ustaw odrębną pulę numerowania dla każdego źródła.\n"
                                       "Faktury nie spełniające warunku unikalności numerowania zostaną odrzucone przez KSeF."),
                        this);
    lbKSEF->setWordWrap(true);
    uklad->addWidget(lbKSEF);
    lbKolejny = new TwoxClickableLabel(this);
    lbKolejny->setObjectName(QStringLiteral("lbKolejny"));
    lbKolejny->SetCaption(QStringLiteral("Jaki będzie kolejny numer?"));
    lbKolejny->SetGlyph(b_Szukaj);
    uklad->addWidget(lbKolejny, 0, Qt::AlignLeft);
    uklad->addStretch(1);
    bOK = new QPushButton(QStringLiteral("Gotowe"), this);
    bOK->setDefault(true);
    uklad->addWidget(bOK, 0, Qt::AlignRight);

    connect(ePrefiks, &QLineEdit::textChanged, this, [this] { eNumerChange(); });
    connect(eWzorzecSufiksu, &QComboBox::editTextChanged, this, [this] { eNumerChange(); });
    connect(eIloscCyfr, &QSpinBox::valueChanged, this, [this] { eNumerChange(); });
    connect(bOK, &QPushButton::clicked, this, [this] {
        // An EAbort raised while applying the fields skips accept, so the window stays open for
        // correction. It is caught here because exceptions must not travel out through Qt's signal
        // delivery.
        try {
            bOKClick();
        } catch (const EAbort&) {
        }
    });
    lbKolejny->OnClick = [this](T_woxLabel*) {
        try {
            lbKolejnyClick();
        } catch (const EAbort&) {
        }
    };
    // Called from the constructor, so the fields are filled before the window is shown; the
    // handlers connected above already run during the filling.
    FormShow();
}

// Loads the window from the series. The change signals fired on the way lead to eNumerChange,
// which touches only the preview, so half-filled fields never reach the series.
void TeNumerowanie::FormShow()
{
    setWindowTitle(TytulEdytoraNumerowania(Numerowanie));
    lbKSEF->setVisible(Numerowanie.KSEF());
    // Cleared first so that a second call does not list the patterns twice.
    eWzorzecSufiksu->clear();
    eWzorzecSufiksu->addItems(WzorceSufiksu());
    const bool typCeny = Numerowanie.ObslugujeTypCeny();
    lbTypCeny->setVisible(typCeny);
    lbJakaCena->setVisible(typCeny);
    if (typCeny) {
        lbJakaCena->FillMenuFromArray(NazwyTypowCeny(), Numerowanie.TypCeny(), QStringLiteral("typ ceny:"), nullptr);
    }
    ePrefiks->setText(Numerowanie.Prefiks());
    eIloscCyfr->setValue(Numerowanie.IloscCyfr());
    // Has to follow addItems: filling an empty combo box selects its first item and puts that text
    // in the edit field, which would replace the stored pattern.
    eWzorzecSufiksu->setEditText(Numerowanie.WzorzecSufiksu());
    eNumerChange();
}

// Works from the text in the field and the current time, so the preview shows a pattern that has
// not been applied yet.
void TeNumerowanie::eNumerChange() { eAktualnySufiks->setText(AktualnySufiks(eWzorzecSufiksu->currentText(), Now())); }

// The pattern is corrected on leaving the field, not while typing, so unfinished text is not
// rewritten under the user's hands. The text is replaced only if it differs.
void TeNumerowanie::eWzorzecSufiksuExit()
{
    const QString poprawiony = PoprawWzorzecSufiksu(eWzorzecSufiksu->currentText());
    if (poprawiony != eWzorzecSufiksu->currentText())
        eWzorzecSufiksu->setEditText(poprawiony);
    eNumerChange();
}

bool TeNumerowanie::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == eWzorzecSufiksu->lineEdit() && event->type() == QEvent::FocusOut)
        eWzorzecSufiksuExit();
    // The event is passed on in either case; swallowing FocusOut would keep the line edit from
    // noticing that it lost the focus.
    return TwoxForm::eventFilter(watched, event);
}

// The leading :: is needed because this method hides the free function of the same name. The price
// index is -1 for a series without price types, whose menu was never filled. Asking
// ObslugujeTypCeny as well as isVisible matters because Qt reports a child as not visible until
// its window is shown.
void TeNumerowanie::ZastosujNumerowanie()
{
    ::ZastosujNumerowanie(Numerowanie, ePrefiks->text(), eIloscCyfr->value(), eWzorzecSufiksu->currentText(),
                          lbJakaCena->isVisible() || Numerowanie.ObslugujeTypCeny() ? lbJakaCena->GetMenuIndex() : -1);
}

void TeNumerowanie::bOKClick()
{
    ZastosujNumerowanie();
    accept();
}

void TeNumerowanie::lbKolejnyClick()
{
    // GetKolejnyNumer works on the series, not on the fields, so what was typed has to be applied
    // before the number is asked for.
    ZastosujNumerowanie();
    const QString numer = Numerowanie.GetKolejnyNumer();
    lbKolejny->SetCaption(QStringLiteral("Kolejny numer? ") + numer);
    MsgInfo(TekstKolejnegoNumeru(numer, Numerowanie.Nazwa()));
}

// True only when the window was accepted; closing it any other way gives false.
bool EdytujNumerowanie(TNumerowanie& Numerowanie)
{
    TeNumerowanie okno(Numerowanie);
    return okno.exec() == QDialog::Accepted;
}

// Code that knows just the hook can open this editor without depending on the window class; this
// must run before the hook is first used.
void ZarejestrujEdytorNumerowania()
{
    EdytujNumerowanieHook = [](TNumerowanie& n) { return EdytujNumerowanie(n); };
}
