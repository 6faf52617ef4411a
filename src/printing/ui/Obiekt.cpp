/*
 * Shows one object in a window with four tabs: its first printed page, its properties, its status
 * and the history of its versions. The free functions build each text or picture from the object,
 * and TeObiekt places them in the tabs. Wczytaj keeps a plain pointer that the window does not own
 * and fills the first two tabs; zakladka fills the status and the history when their tab is
 * opened, as the history means reading the store's file. Button handlers run through akcja, which
 * skips them while no object is loaded.
 */
#include "printing/ui/Obiekt.h"

#include "core/woxDaty.h"
#include "core/woxDefs.h"
#include "core/woxFileInfo.h"
#include "core/woxHTML.h"
#include "core/woxIndeks.h"
#include "core/woxISOdate.h"
#include "core/woxJednostki.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "core/woxNazwyKlas.h"
#include "core/woxObjectXml.h"
#include "core/woxProperties.h"
#include "core/woxStrings.h"
#include "core/woxTeksty.h"
#include "printing/ui/Zalaczniki.h"
#include "printing/ui/woxWydruk.h"
#include "printing/woxCzytanie.h"
#include "core/Ustawienia.h"
#include "store/WoxGenericList.h"
#include "store/woxCommonObject.h"
#include "store/Wox_dm.h"
#include "store/woxBazaUslugi.h"
#include "store/woxBazaX1.h"
#include "store/woxPlikX1.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/edycjabazytekstowej.h"
#include "ui/web/TiponiPDF.h"
#include "ui/woxHandlers.h"
#include "ui/woxMessageBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString obiektCrLf = QStringLiteral("\r\n");

QString obiektTak(bool v) { return v ? QStringLiteral("TAK") : QStringLiteral("nie"); }
QString obiektTrue(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

// An empty name stays empty, so the status shows a bare label; otherwise the file's description
// follows its name.
QString obiektPlik(const QString& file)
{
    if (file.isEmpty())
        return QString();
    TwoxFileInfo info;
    ReadFileInfo(file, info);
    return file + QLatin1Char(' ') + info.Description;
}

QPushButton* obiektPrzycisk(const QString& text, QWidget* parent, QHBoxLayout* bar)
{
    auto* b = new QPushButton(text, parent);
    // The caption doubles as the object name, so a changed caption also changes the name a lookup
    // has to use. Two tabs have a button with the same caption, so such a name is not unique
    // within the window.
    b->setObjectName(text);
    bar->addWidget(b);
    return b;
}

// Gives null both for no object and for one of another class, so callers must test the result
// before they use it.
TWoxCommonObject* obiektWspolny(TWoxBaseObject* o) { return dynamic_cast<TWoxCommonObject*>(o); }

// The data module is only looked up, and its absence counts as SQL not being ready, so callers can
// skip SQL without an error.
bool obiektSqlGotowy()
{
    TqWox_dm* dm = qWox_dmJesliJest();
    return dm && dm->SQLGotowy();
}

} // namespace

QStringList PolaObiektu(TWoxBaseObject* Obj, bool PusteTez)
{
    QStringList lines;
    if (!Obj)
        return lines;
    TWoxStrings props;
    // The same switch works twice: here it asks the object to list empty and false properties too,
    // and below it turns off the filter on the values.
    Obj->ListProperties(props, PusteTez ? quint16(plKeepEmptyFalse | plKeepEmpty) : quint16(0), QString(), QString());
    for (int i = 0; i < props.Count(); ++i) {
        const QString name = props.Names(i);
        if (name.isEmpty())
            continue;
        QString value = props.ValueFromIndex(i);
        // A value with a < is taken for HTML and reduced to plain text before its line breaks are
        // handled, since the conversion may bring in new ones.
        if (value.contains(QLatin1Char('<')))
            value = HtmlToPlainText(value);
        // The pair must go first: replaced one by one, its two characters would leave two blanks
        // instead of one. Each property has to stay on a single line because the caller joins the
        // lines with line breaks.
        value.replace(QLatin1String("\r\n"), QLatin1String(" "));
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
        value.replace(QLatin1Char('\r'), QLatin1Char(' '));
        // An exact "False" or "nie" counts as unfilled, so properties that are switched off are
        // hidden together with the blank ones.
        if (!PusteTez && (value.trimmed().isEmpty() || value == QLatin1String("False") || value == QLatin1String("nie")))
            continue;
        if (value.isEmpty())
            value = QStringLiteral(" ");
        lines << CamelToWords(name).toLower() + QStringLiteral(":\t") + value;
    }
    return lines;
}

QString TekstStatusuObiektu(TWoxBaseObject* Obj)
{
    if (!Obj)
        return QString();
    TWoxCommonObject* c = obiektWspolny(Obj);
    auto line = [](const QString& label, const QString& value) -> QString { return label + QLatin1Char('\t') + value; };
    QStringList v;
    v << QStringLiteral("Status obiektu:") + obiektCrLf + HtmlToPlainText(Obj->GetClassTitle());
    v << line(QStringLiteral("Nowy:"), obiektTrue(Obj->HasNoStore()));
    v << line(QStringLiteral("Świeży:"), obiektTak(Obj->ChangedWithinHour()));
    v << line(QStringLiteral("- zmieniony:"), obiektTak(Obj->IsModified()));
    v << line(QStringLiteral("- zmian:"), QString::number(Obj->ChangeCount()));
    v << line(QStringLiteral("- nieaktualny:"), obiektTak(Obj->GetNieaktualny()));
    v << line(QStringLiteral("- usunięty:"), obiektTak(Obj->GetUsuniety()));
    v << line(QStringLiteral("Wersja:"), QString::number(Obj->Znacznik().Ver));
    // A stamp of 0 means that there is no date, so the value stays empty and no false date is
    // printed.
    v << line(QStringLiteral("- z dnia:"), Obj->Znacznik_Stamp() != 0 ? DateTimeToISO(1, Obj->Znacznik_Stamp()) : QString());
    v << line(QStringLiteral("Zablokowany:"), obiektTrue(Obj->IsLocked()));
    v << line(QStringLiteral("Zapisywalny:"), obiektTak(Obj->IsInRegisteredStore()));
    // This is the same stamp as above, but it counts as a save time only for an object that has a
    // store.
    v << line(QStringLiteral("- zapisano:"), Obj->Znacznik_Stamp() != 0 && !Obj->HasNoStore() ? DateTimeToISO(1, Obj->Znacznik_Stamp()) : QString());
    auto* wo = dynamic_cast<TWoxObject*>(Obj);
    v << line(QStringLiteral("- baza:"), wo ? wo->GetBazaDanych() : QString());
    v << line(QStringLiteral("- błędów:"), QString::number(Obj->LiczbaBledowWlasciwosci()));
    // For an object that is no TWoxCommonObject the cache lines read "nie" and 0, so the number of
    // lines stays the same for every class.
    v << line(QStringLiteral("Cache OK:"), obiektTak(c && c->GetWynikiAktualne()));
    v << line(QStringLiteral("- wersja:"), QString::number(c ? c->WersjaWynikow() : 0));
    v << line(QStringLiteral("Plik PDF:"), obiektPlik(Obj->GetPdfFileName()));
    v << line(QStringLiteral("- HTML:"), obiektPlik(Obj->GetHtmlFileName()));
    // The temporary PDF is looked for under the object's GUID in the application's HTML folder,
    // apart from the regular PDF name above.
    const QString temp = FolderHTMLAplikacji() + Obj->sGUID() + QStringLiteral(".pdf");
    v << line(QStringLiteral("- tymczasowy:"), obiektPlik(temp));
    v << QString();
    QString sql;
    if (c && obiektSqlGotowy()) {
        try {
            sql = c->OpisWierszaSQL();
        } catch (const std::exception& e) {
            // An SQL failure becomes part of the text, so the rest of the status can still be read
            // when the database gives an error.
            sql = QString::fromUtf8(e.what());
        }
    }
    v << QStringLiteral("SQL:") + obiektCrLf + sql;
    // The separator ends with a blank, so each line after the first one is indented by one
    // character.
    return v.join(obiektCrLf + QLatin1Char(' '));
}

std::unique_ptr<QPicture> PierwszaStronaObiektu(TWoxBaseObject* Obj)
{
    std::unique_ptr<QPicture> picture;
    if (!Obj)
        return picture;
    // The print state is shared by the whole program. The flags set here all end up false,
    // whatever they were before, so this function must not be called in the middle of another
    // print.
    TStanWydruku& s = StanWydruku();
    // Page capture: no choice dialog, no preview, no PDF; the pages stay for us to copy.
    s.ZrzutStrony = true;
    s.ZachowajStrony = true;
    s.DrukAutomatyczny = true;
    s.PominPytanie = true;
    try {
        Obj->Drukuj();
        // The page is copied before ZwolnijStrony runs, so the returned picture does not depend on
        // the pages held by the print state. A print without pages gives null.
        if (!s.Strony.isEmpty() && s.Strony.first())
            picture = std::make_unique<QPicture>(*s.Strony.first());
    } catch (...) {
        // A failed print is swallowed and gives a null picture. Catching everything also makes
        // sure that the lines below run; otherwise the next real print would start with the
        // capture flags still set.
        picture.reset();
    }
    s.ZachowajStrony = false;
    ZwolnijStrony();
    s.ZrzutStrony = false;
    s.DrukAutomatyczny = false;
    s.PominPytanie = false;
    s.Podglad = false;
    return picture;
}

QString ChronologiaObiektu(TWoxBaseObject* Obj, int Opcje)
{
    QStringList lines;
    if (!Obj)
        return QString();
    auto* common = dynamic_cast<TwoxCustomCommonObject*>(Obj);
    TBazaX1* store = common ? common->GetBazaX1() : nullptr;
    if (store) {
        // The file is read on its own; the store in memory is not touched.
        TBazaX1Info info;
        AnalizujPlikX1(store->Plik(), info, axPierwszy);
        const QString guid = Obj->sGUID();
        std::unique_ptr<T_WoxBaseObject> older, newer;
        // Reads one version from the file and describes how it differs from the one read before.
        // With versions A, B and C the first call prints nothing, the second compares B with A and
        // the third C with B. The older version is kept across both loops below, so the first
        // current version is compared with the last skipped one.
        auto compare = [&](const TZnacznik& m) {
            newer.reset(OdczytajObiektZPliku(store->Plik(), m.Position, m.Length, nullptr, 0));
            auto* n = dynamic_cast<TWoxCommonObject*>(newer.get());
            auto* o = dynamic_cast<TWoxBaseObject*>(older.get());
            if (n && o) {
                TPorownanieWersji p;
                n->PorownajZ(o, p, QStringLiteral("\t"), Opcje);
                // Versions without any difference add no lines, so only their own row is seen in
                // the list.
                if (p.Dodane + p.Zmienione + p.Usuniete > 0) {
                    QString diff = p.Opis;
                    // Each further line of the description gets a tab, which keeps it indented
                    // under the row of its version.
                    diff.replace(QLatin1Char('\n'), QStringLiteral("\n\t"));
                    lines << QLatin1Char('\t') + diff.trimmed();
                    lines << JoinValues(QStringLiteral(" "), {QStringLiteral("\tbez zmian ="), p.Zgodne, QStringLiteral("\tdodano +"), p.Dodane,
                                                              QStringLiteral("\tzmieniono ×"), p.Zmienione, QStringLiteral("\tusunięto -"),
                                                              p.Usuniete});
                    lines << QStringLiteral(" ");
                }
            }
            // a version that is no record leaves nothing to compare the next one with
            if (n)
                older = std::move(newer);
            else
                older.reset();
        };
        // Writes the tab-separated cells of a version: number, date, size, deleted mark and class.
        // A skipped version has one more cell before the class, so its class stands one column
        // further right.
        auto row = [&](const TZnacznik& m, bool skipped) {
            QStringList parts{QString::number(m.Ver), DateTimeText(1, m.Stamp), SizeTextShort(m.Length),
                              m.IsDeleted() ? QStringLiteral("usunięty") : QString()};
            if (skipped)
                parts << QStringLiteral("pominięty");
            parts << Obj->ClassName();
            lines << parts.join(QLatin1Char('\t'));
        };
        bool first = true;
        for (const TZnacznik& m : info.ZnacznikiZbedne) {
            // The file holds the versions of many objects, so rows are picked by GUID; letter case
            // is ignored because the two texts may be written differently.
            if (m.GuidString().compare(guid, Qt::CaseInsensitive) != 0)
                continue;
            // The heading waits for the first match, so an object without skipped versions gets
            // none.
            if (first)
                lines << QStringLiteral("--- wersje pominięte: ---");
            first = false;
            row(m, true);
            // The row is written before the comparison, so the differences stand under the version
            // that brought them in.
            compare(m);
        }
        lines << QStringLiteral("-- wersja aktualna: --- ");
        for (const TZnacznik& m : info.Znaczniki) {
            if (m.GuidString().compare(guid, Qt::CaseInsensitive) != 0)
                continue;
            row(m, false);
            compare(m);
        }
    } else {
        lines << QStringLiteral("Nie rozpoznałem bazy danych!");
    }
    lines << QStringLiteral("--- SQL: ---");
    TZnacznik marker;
    // The marker stays as constructed when SQL is not ready or the object has the wrong class, and
    // such a case is then listed as missing.
    if (common && obiektSqlGotowy())
        common->GetZnacznik(marker);
    if (!marker.IsValid())
        lines << QStringLiteral("\t\t\t- brak");
    else
        lines << QStringList{QString::number(marker.Ver), DateTimeText(1, marker.Stamp), QString(),
                             marker.IsDeleted() ? QStringLiteral("usunięty") : QString(), Obj->ClassName()}
                     .join(QLatin1Char('\t'));
    return lines.join(obiektCrLf);
}

// ---- The window ----

void TeObiektStrona::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(247, 247, 247));
    // The grey ground painted before this is all that shows when there is no page or the page is
    // empty.
    if (!Obraz || Obraz->boundingRect().isEmpty())
        return;
    // The page was drawn at 96 dpi on an A4 sheet; it is scaled to the box.
    const QRectF page(0, 0, 210.0 / 25.4 * 96.0, 297.0 / 25.4 * 96.0);
    p.scale(width() / page.width(), height() / page.height());
    p.drawPicture(0, 0, *Obraz);
}

TeObiekt::TeObiekt(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eObiekt"));
    setWindowTitle(QStringLiteral("Obiekt"));
    SetBorderWidth(8);
    resize(1018, 768);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    pc = new QTabWidget(this);
    lay->addWidget(pc);

    tsDruk = new QWidget(pc);
    {
        auto* l = new QVBoxLayout(tsDruk);
        auto* top = new QHBoxLayout;
        auto* bZapiszPdf = obiektPrzycisk(QStringLiteral("Zapisz PDF"), tsDruk, top);
        auto* bPokazPdf = obiektPrzycisk(QStringLiteral("Pokaż PDF"), tsDruk, top);
        auto* bCzytaj = obiektPrzycisk(QStringLiteral("Przeczytaj na głos"), tsDruk, top);
        top->addStretch(1);
        auto* bXml = obiektPrzycisk(QStringLiteral("XML"), tsDruk, top);
        auto* bAnon = obiektPrzycisk(QStringLiteral("Zanonimizowany XML"), tsDruk, top);
        l->addLayout(top);
        sb = new QScrollArea(tsDruk);
        // The page must keep the size DopasujStrone gives it; a resizable widget would be
        // stretched to the viewport and lose the A4 shape.
        sb->setWidgetResizable(false);
        // It is made without a parent because setWidget hands its ownership to the scroll area.
        pb = new TeObiektStrona;
        sb->setWidget(pb);
        l->addWidget(sb, 1);
        auto* bottom = new QHBoxLayout;
        auto* bWydruk = obiektPrzycisk(QStringLiteral("Wydruk"), tsDruk, bottom);
        auto* bMail = obiektPrzycisk(QStringLiteral("Wyślij mailem PDF"), tsDruk, bottom);
        auto* bSms = obiektPrzycisk(QStringLiteral("Wyślij SMS"), tsDruk, bottom);
        bottom->addStretch(1);
        auto* bEtykieta = obiektPrzycisk(QStringLiteral("Drukuj etykietę adresową"), tsDruk, bottom);
        l->addLayout(bottom);
        connect(bZapiszPdf, &QPushButton::clicked, this, [this] {
            akcja([this] {
                QString chosen;
                SaveAsDialog(QStringLiteral("PDF"), obj_->GetPdfFileName(), QStringLiteral("Pliki PDF|*.pdf"), false, false, chosen);
                obj_->MakePdf(chosen);
            });
        });
        connect(bPokazPdf, &QPushButton::clicked, this, [this] {
            akcja([this] {
                const QString file = obj_->GetPdfFileName();
                if (!QFileInfo(file).isFile())
                    MsgErrorAbortJoin({QStringLiteral("Nie wygenerowano jeszcze pliku PDF w standardowej lokalizacji PDF."), obiektCrLf,
                                       obiektWspolny(obj_) ? obiektWspolny(obj_)->GetNazwaObiektu() : obj_->ClassName(), obiektCrLf, file});
                TePDF::Pokaz(file, TytulPDF(*obj_));
            });
        });
        connect(bCzytaj, &QPushButton::clicked, this, [this] {
            akcja([this] {
                if (auto* c = obiektWspolny(obj_))
                    c->CzytajNaGlos();
            });
        });
        connect(bXml, &QPushButton::clicked, this, [this] {
            akcja([this] {
                if (auto* c = obiektWspolny(obj_))
                    PokazTekst(c->GetXML(), QStringLiteral("XML"), c->GetNazwaObiektu(), false);
            });
        });
        connect(bAnon, &QPushButton::clicked, this, [this] {
            akcja([this] {
                if (auto* c = obiektWspolny(obj_)) {
                    // the anonymised XML goes through the shared scratch list, shown line by line
                    TWoxStrings& linie = SharedStrings1();
                    // This overwrites whatever the shared list held before, so no caller may count
                    // on its content across this action.
                    linie.SetText(ObjectToXmlString(c, nullptr, false, true));
                    PokazLinie(&linie, QStringLiteral("Zanonimizowany XML"), c->GetNazwaObiektu(), false);
                }
            });
        });
        connect(bWydruk, &QPushButton::clicked, this, [this] { akcja([this] { obj_->Drukuj(); }); });
        connect(bMail, &QPushButton::clicked, this, [this] { akcja([this] { obj_->EnsurePdf(); }); });
        connect(bSms, &QPushButton::clicked, this, [this] {
            akcja([this] {
                if (auto* c = obiektWspolny(obj_))
                    c->WyslijSMS();
            });
        });
        connect(bEtykieta, &QPushButton::clicked, this, [this] {
            akcja([this] {
                if (auto* c = obiektWspolny(obj_))
                    c->DrukujEtykiete();
            });
        });
    }
    pc->addTab(tsDruk, QStringLiteral("Drukowanie i eksport"));

    tsPola = new QWidget(pc);
    {
        auto* l = new QVBoxLayout(tsPola);
        auto* top = new QHBoxLayout;
        auto* bZmien = obiektPrzycisk(QStringLiteral("Zmień"), tsPola, top);
        cbPusteTez = new QCheckBox(QStringLiteral("pokaż niewypełnione pola"), tsPola);
        top->addWidget(cbPusteTez);
        top->addStretch(1);
        auto* bZal = obiektPrzycisk(QStringLiteral("Załączniki"), tsPola, top);
        auto* bCzytaj = obiektPrzycisk(QStringLiteral("Przeczytaj na głos"), tsPola, top);
        l->addLayout(top);
        pola = new QPlainTextEdit(tsPola);
        pola->setReadOnly(true);
        pola->setFont(QFont(QStringLiteral("IBM Plex Sans"), 9));
        pola->setTabStopDistance(160);
        l->addWidget(pola, 1);
        auto* bottom = new QHBoxLayout;
        auto* bJson = obiektPrzycisk(QStringLiteral("JSON"), tsPola, bottom);
        bottom->addStretch(1);
        auto* bWydruk = obiektPrzycisk(QStringLiteral("Wydruk"), tsPola, bottom);
        l->addLayout(bottom);
        connect(cbPusteTez, &QCheckBox::toggled, this, [this] { akcja([this] { WypelnijPola(); }); });
        connect(bZmien, &QPushButton::clicked, this, [this] {
            akcja([this] {
                obj_->Edytuj();
                // Editing can change the name, the fields and the printed page, so the object is
                // loaded again in full.
                Wczytaj(obj_);
            });
        });
        connect(bZal, &QPushButton::clicked, this, [this] { akcja([this] { TeZalaczniki::Pokaz(obj_); }); });
        connect(bCzytaj, &QPushButton::clicked, this, [this] {
            akcja([this] {
                if (!pola->isVisible())
                    return;
                const QString name = obiektWspolny(obj_) ? obiektWspolny(obj_)->GetNazwaObiektu() : obj_->ClassName();
                CzytajNaGlos({name, obiektCrLf, pola->toPlainText()}, OpcjaFlaga(126), true, OpcjaFlaga(127));
            });
        });
        connect(bJson, &QPushButton::clicked, this, [this] {
            akcja([this] {
                // The JSON writer is a service that may not be set; the viewer then opens with an
                // empty text.
                const QString json = StoreServices().JSONObiektu ? StoreServices().JSONObiektu(*obj_, 0) : QString();
                PokazTekst(json, QStringLiteral("JSON"), obiektWspolny(obj_) ? obiektWspolny(obj_)->GetNazwaObiektu() : obj_->ClassName(), false);
            });
        });
        connect(bWydruk, &QPushButton::clicked, this, [this] {
            akcja([this] {
                DrukujTekst(obiektWspolny(obj_) ? obiektWspolny(obj_)->GetNazwaObiektu() : obj_->ClassName(),
                            pola->toPlainText().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
            });
        });
    }
    pc->addTab(tsPola, QStringLiteral("Pola obiektu"));

    tsAdministracja = new QWidget(pc);
    {
        auto* l = new QVBoxLayout(tsAdministracja);
        mSQL = new QPlainTextEdit(tsAdministracja);
        mSQL->setReadOnly(true);
        l->addWidget(mSQL, 1);
        auto* bottom = new QHBoxLayout;
        bObrot = obiektPrzycisk(QStringLiteral("Wprowadzony do obrotu"), tsAdministracja, bottom);
        bottom->addStretch(1);
        bUsuniety = obiektPrzycisk(QStringLiteral("Oznacz jako usunięty"), tsAdministracja, bottom);
        l->addLayout(bottom);
        connect(bUsuniety, &QPushButton::clicked, this, [this] {
            akcja([this] {
                auto* c = obiektWspolny(obj_);
                const QString store = c && c->GetBazaX1() ? c->GetBazaX1()->GetNazwaWyswietlana() : QString();
                if (TeWoxMessageBox::PytanieArgs({QVariant(QStringLiteral("Czy oznaczyć ten obiekt jako usunięty?")), QVariant(obiektCrLf),
                                                  QVariant(QStringLiteral("Obiekty oznaczone jako usunięte pozostają w bazie danych ") + store
                                                      + QStringLiteral(" i są nadal dostępny za pomocą narzędzi administracyjnych.")),
                                                  QVariant(QStringLiteral("Powiązania z innymi obiektami zostaną nieodwołalnie usunięte."))},
                                                 4)) {
                    obj_->SetUsuniety(true);
                    // The status is filled again at once, which also disables the button for an
                    // object that is now deleted.
                    WypelnijStatus();
                }
            });
        });
        connect(bObrot, &QPushButton::clicked, this, [this] {
            akcja([this] {
                const QString name = obiektWspolny(obj_) ? obiektWspolny(obj_)->GetNazwaObiektu() : obj_->ClassName();
                if (TeWoxMessageBox::PytanieArgs({QStringLiteral("Czy oznaczyć ten obiekt jako wprowadzony do obrotu?"), obiektCrLf, name,
                                                  obiektCrLf, obiektCrLf, QStringLiteral("Każdy dokument możesz oznaczyć jako wprowadzony do obrotu."),
                                                  QStringLiteral("Od momentu wprowadzenia do obrotu dokumentu nie wolno zmieniać ani usuwać.")},
                                                 4)) {
                    obj_->SetWprowadzonyDoObrotu(true);
                    // Filling the status locks both buttons, so in this window the step cannot be
                    // repeated and the object can no longer be marked as deleted.
                    WypelnijStatus();
                }
            });
        });
    }
    pc->addTab(tsAdministracja, QStringLiteral("Administracja"));

    tsChronologia = new QWidget(pc);
    {
        auto* l = new QVBoxLayout(tsChronologia);
        mChrono = new QPlainTextEdit(tsChronologia);
        mChrono->setReadOnly(true);
        mChrono->setTabStopDistance(64);
        l->addWidget(mChrono, 1);
        auto* bottom = new QHBoxLayout;
        cbReadOnly = new QCheckBox(QStringLiteral("porównaj pola wynikowe"), tsChronologia);
        cbListyTez = new QCheckBox(QStringLiteral("porównaj listy elementów obiektu"), tsChronologia);
        cbObiektyList = new QCheckBox(QStringLiteral("porównaj zawartość tych list"), tsChronologia);
        for (QCheckBox* cb : {cbReadOnly, cbListyTez, cbObiektyList}) {
            bottom->addWidget(cb);
            // Any change of a box builds the whole history anew, because the options decide what
            // is compared.
            connect(cb, &QCheckBox::toggled, this, [this] { akcja([this] { WypelnijChronologie(); }); });
        }
        bottom->addStretch(1);
        bSynchronizuj = obiektPrzycisk(QStringLiteral("Synchronizuj z SQL"), tsChronologia, bottom);
        l->addLayout(bottom);
        connect(bSynchronizuj, &QPushButton::clicked, this, [this] {
            akcja([this] {
                auto* c = obiektWspolny(obj_);
                // The button's state dates from the last filling of the tab, so the need is
                // checked again here before any work starts.
                if (!c || !c->NeedsSync())
                    MsgErrorAbort(QStringLiteral("Ten obiekt nie wymaga synchronizacji! "));
                TSynchronizujMnie w;
                c->Synchronizuj(w);
                if (!w.Komunikat.isEmpty())
                    TeWoxMessageBox::Informacja(w.Komunikat);
                // When the synchronisation reports a new object, the window closes and does not go
                // on showing the one it was opened for; Pokaz then returns false.
                if (w.NowyObiekt)
                    reject();
            });
        });
    }
    pc->addTab(tsChronologia, QStringLiteral("Chronologia"));
    // This is connected last, since adding the first tab already makes it current and would send
    // the signal during construction.
    connect(pc, &QTabWidget::currentChanged, this, [this](int i) { akcja([this, i] { zakladka(i); }); });
}

TeObiekt::~TeObiekt() = default;

void TeObiekt::akcja(const std::function<void()>& f)
{
    // Handlers use obj_ without testing it and rely on this check, so each new one should go
    // through here as well.
    if (obj_)
        RunHandler(f);
}

void TeObiekt::Wczytaj(TWoxBaseObject* Obj)
{
    // The caller keeps the ownership and must keep the object alive as long as the window can use
    // it.
    obj_ = Obj;
    if (!Obj) {
        pc->setVisible(false);
        // The page widget holds a plain pointer to this picture, so it is cleared right after the
        // picture is freed, before the next repaint can use it.
        obraz_.reset();
        pb->Obraz = nullptr;
        return;
    }
    try {
        // An object of another class leaves the window title as it is.
        if (auto* c = obiektWspolny(Obj))
            setWindowTitle(c->GetNazwaObiektu());
        WypelnijPola();
        ZrobObraz();
    } catch (const std::exception& e) {
        // An object that cannot be read hides the tabs, and the message gives its GUID and marker
        // so that it can still be found. A print failure does not lead here, because
        // PierwszaStronaObiektu only returns null for it.
        pc->setVisible(false);
        TeWoxMessageBox::Blad(JoinValues(QStringLiteral(" "), WoxValues{QStringLiteral("Uwaga, obiekt wykazuje błędy. Użyj funkcji administracyjnych, aby go usunąć."),
                                                               obiektCrLf, obiektCrLf, QString::fromUtf8(e.what()), obiektCrLf, Obj->sGUID(), obiektCrLf,
                                                               dynamic_cast<TWoxObject*>(Obj) ? dynamic_cast<TWoxObject*>(Obj)->GetZnacznikText() : QString()}),
                              &e);
    }
}

void TeObiekt::WypelnijPola() { pola->setPlainText(PolaObiektu(obj_, cbPusteTez->isChecked()).join(QLatin1Char('\n'))); }

void TeObiekt::ZrobObraz()
{
    obraz_ = PierwszaStronaObiektu(obj_);
    // The assignment above has freed the old picture, so the page widget must get the new pointer
    // before it paints again. Null is fine and leaves the page grey.
    pb->Obraz = obraz_.get();
    pb->update();
}

void TeObiekt::WypelnijStatus()
{
    if (!obj_)
        return;
    mSQL->setPlainText(TekstStatusuObiektu(obj_));
    const bool inCirculation = obj_->GetWprowadzonyDoObrotu();
    // Marking as deleted is offered only for an object that is neither deleted nor in circulation.
    bUsuniety->setEnabled(!obj_->GetUsuniety() && !inCirculation);
    bObrot->setEnabled(!inCirculation);
    bObrot->setText(inCirculation ? QStringLiteral("Wprowadzony do obrotu ") + FormatDatePL(QStringLiteral("dd-mm-yyyy hh:nn"), obj_->GetDataWprowadzeniaDoObrotu())
                                  : QStringLiteral("Wprowadzony do obrotu"));
}

void TeObiekt::WypelnijChronologie()
{
    // No history is built before the first show, as it means reading the store's file and
    // comparing versions.
    if (!obj_ || !pokazany_)
        return;
    // Each box is one bit of the options: the first and the third ticked give 1 + 4 = 5.
    const int opcje = (cbReadOnly->isChecked() ? 1 : 0) | (cbListyTez->isChecked() ? 2 : 0) | (cbObiektyList->isChecked() ? 4 : 0);
    mChrono->clear();
    mChrono->setPlainText(ChronologiaObiektu(obj_, opcje));
    auto* c = obiektWspolny(obj_);
    bSynchronizuj->setEnabled(c && c->NeedsSync());
}

void TeObiekt::zakladka(int index)
{
    QWidget* page = pc->widget(index);
    // A page that failed to print is null and is tried again each time its tab is opened. The
    // properties tab is not listed here, as Wczytaj and its check box keep it filled.
    if (page == tsDruk && !obraz_)
        ZrobObraz();
    else if (page == tsAdministracja)
        WypelnijStatus();
    else if (page == tsChronologia)
        WypelnijChronologie();
}

void TeObiekt::DopasujStrone()
{
    const int w = sb->viewport()->width();
    // The factor is the square root of 2, the height of an A4 sheet over its width: 700 pixels
    // give 989.95, rounded to 990. The viewport's width leaves out the vertical scroll bar, so the
    // page needs no sideways scrolling.
    pb->resize(w, int(std::floor(w * 1.4142857142857142857 + 0.5)));
}

void TeObiekt::showEvent(QShowEvent* e)
{
    TwoxForm::showEvent(e);
    // Only the first show goes to the first tab; a window shown again keeps the tab the user left.
    if (!pokazany_) {
        pc->setCurrentIndex(0);
        pokazany_ = true;
    }
    // The viewport may get its real width only when the window is laid out for showing, so the
    // page is fitted again here.
    DopasujStrone();
}

void TeObiekt::resizeEvent(QResizeEvent* e)
{
    TwoxForm::resizeEvent(e);
    DopasujStrone();
}

bool TeObiekt::Pokaz(TWoxBaseObject* Obj)
{
    if (!Obj)
        return false;
    TeObiekt w(nullptr);
    // The object is loaded before the window is shown, so its title, fields and page are ready
    // when it appears.
    w.Wczytaj(Obj);
    return w.exec() == QDialog::Accepted;
}
