/*
 * Runs a rich-text editor on an editable HTML page in the browser control. Showing the form
 * activates the control, whose OnActive handler applies the settings and loads the page put
 * together by BuildPage. With ReadBack set, Gotowe starts two scripts that fetch the edit box as
 * HTML and as text; their results come in through callbacks, and bothCheck closes the dialog once
 * both are there. Without ReadBack the dialog closes at once with the page as it was built. Edytuj
 * wraps the whole round in one call.
 */
#include "ui/web/woxEdytor.h"

#include "ui/web/woxEdge.h"
#include "ui/woxcolorbutton.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A small tool-bar picture: the command's sign on a white square.
QString edytorIcon(const QString& sign)
{
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                                       "<text x='10' y='15' font-size='13' text-anchor='middle' font-family='sans-serif'>")
                        + sign.toHtmlEscaped() + QStringLiteral("</text></svg>");
    // Base64 leaves no quote, angle bracket or non-ASCII character, so the picture can sit in the
    // src attribute as it is.
    return QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toUtf8().toBase64());
}

struct EdytorButton {
    const char* title;
    const char* command;
    const char* sign;
};

// Each command is put between single quotes inside an onclick attribute, and each title into a
// title attribute, both unescaped, so neither may hold quotes. Title and sign are read as UTF-8,
// the command as Latin-1.
const EdytorButton edytorButtons[] = {
    {"Pogrubienie (Ctrl+B)", "bold", "B"},
    {"Kursywa (Ctrl+I)", "italic", "I"},
    {"Podkreślenie (Ctrl+U)", "underline", "U"},
    {"Wyrównaj do lewej", "justifyleft", "⇤"},
    {"Wycentruj", "justifycenter", "↔"},
    {"Wyrównaj do prawej", "justifyright", "⇥"},
    {"Lista numerowana", "insertorderedlist", "1."},
    {"Lista wykropkowana", "insertunorderedlist", "•"},
    {"Dodaj wcięcie", "indent", "→"},
    {"Usuń wcięcie", "outdent", "←"},
    {"Cofnij ostatnią operację", "undo", "↶"},
    {"Powtórz", "redo", "↷"},
    {"Usuń formatowanie", "removeFormat", "T"},
};

// The value is wrapped in brackets because QJsonDocument takes an array or an object at the top
// level: "abc" is parsed as ["abc"] and gives abc. Text that does not parse also gives an empty
// string.
QString edytorJsonString(const QString& json)
{
    // The engine hands a JSON value; anything but a string (null for no element) is empty.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + json.toUtf8() + QByteArray("]"));
    if (!doc.isArray() || doc.array().isEmpty() || !doc.array().first().isString())
        return QString();
    return doc.array().first().toString();
}

} // namespace

TeWoxEdytor::TeWoxEdytor(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("eWoxEdytor"));
    setWindowTitle(QStringLiteral("Edytor"));
    SetBorderWidth(8);
    resize(963, 539);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    edge = new TwoxEdge(this);
    edge->setObjectName(QStringLiteral("edge"));
    lay->addWidget(edge, 1);
    auto* bottom = new QHBoxLayout;
    lbObrazek = new QLabel(QStringLiteral("Dodaj obrazek z pliku"), this);
    lbObrazek->setEnabled(false);
    auto* gotowe = new TwoxColorButton(this);
    gotowe->setText(QStringLiteral("Gotowe"));
    gotowe->SetColor(6017209);
    bGotowe = gotowe;
    bottom->addWidget(lbObrazek);
    bottom->addStretch(1);
    bottom->addWidget(bGotowe);
    lay->addLayout(bottom);
    connect(bGotowe, &QPushButton::clicked, this, [this] { Gotowe(); });
    // Set before the form can be shown, since showEvent activates the control and the page is
    // loaded from this handler.
    edge->OnActive = [this](TwoxEdge*) { edgeActive(); };
}

TeWoxEdytor::~TeWoxEdytor() = default;

QStringList TeWoxEdytor::Template()
{
    // BuildPage joins these lines with blanks into one, so a // comment in the script would
    // swallow the code after it. formatDoc gives the focus back to the edit box, so typing can go
    // on after a tool-bar click.
    QStringList t = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>Ruviro WOX Velto | Edycja tekstu</title>"),
        QStringLiteral("<meta http-equiv='Content-Type' content='text/html; charset=windows-1250' />"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("\tbody { font-family: \"Segoe UI\"; font-size: 9.5pt; margin: 0; padding: 0; }"),
        QStringLiteral("\t#toolBar { height: 24px; }"),
        QStringLiteral("\t.intLink { cursor: pointer; border: 2px solid white; }"),
        QStringLiteral("\t.intLink:hover { border: 2px solid #FFD64A; }"),
        QStringLiteral("\t#textBox { width: calc( 100vw - 16px); height: calc(100vh - 16px - 16px - 24px); padding: 8px; "
                       "margin: 0px; overflow: scroll; border: none; }"),
        QStringLiteral("\t#textBox:focus { outline: none; border: none; }"),
        QStringLiteral("\t#textBox #sourceText { font-family: \"IBM Plex Mono\"; }"),
        QStringLiteral("</style>"),
        QStringLiteral("<script type=\"text/javascript\">"),
        QStringLiteral("\tvar oDoc;"),
        QStringLiteral("\tfunction initDoc() { oDoc = document.getElementById(\"textBox\"); }"),
        QStringLiteral("\tfunction formatDoc(sCmd, sValue) { document.execCommand(sCmd, false, sValue); oDoc.focus(); }"),
        QStringLiteral("</script>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body onload=\"initDoc();\">"),
        QStringLiteral("<form name=\"compForm\">"),
        QStringLiteral("<div id=\"toolBar\">"),
    };
    for (const EdytorButton& b : edytorButtons)
        t << QStringLiteral("\t<img class=\"intLink\" title=\"") + QString::fromUtf8(b.title)
                 + QStringLiteral("\" onclick=\"formatDoc('") + QLatin1String(b.command) + QStringLiteral("');\" src=\"")
                 + edytorIcon(QString::fromUtf8(b.sign)) + QStringLiteral("\" />");
    // The tool bar is closed here, but textBox, the form, body and html stay open; BuildPage
    // closes them after the content, so the two must change together.
    t << QStringLiteral("</div>") << QStringLiteral("<div id=\"textBox\" contenteditable=\"true\">");
    return t;
}

QString TeWoxEdytor::BuildPage(const QString& Content)
{
    // Content goes in as markup, unescaped, so plain text has to be escaped by the caller.
    return Template().join(QLatin1Char(' ')) + QLatin1Char(' ') + Content + QStringLiteral(" </div></form></body></html>");
}

QString TeWoxEdytor::CleanHtmlResult(const QString& Json)
{
    QString s = edytorJsonString(Json);
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
    // Pairs are first reduced to single line feeds; otherwise the next step would turn an existing
    // CR LF into CR CR LF.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

QString TeWoxEdytor::CleanTextResult(const QString& Json)
{
    // innerText gives a no-break space as the character itself, not as an entity, so it passes
    // through unchanged here.
    QString s = edytorJsonString(Json);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

void TeWoxEdytor::showEvent(QShowEvent* e)
{
    edge->AutoExtractHtml = false;
    edge->SetScriptEnabled(true);
    edge->setToolTip(QString());
    edge->Activate();
    edge->SetActive(true);
    TwoxForm::showEvent(e);
}

void TeWoxEdytor::edgeActive()
{
    edge->Settings.HostObjectsAllowed = false;
    edge->Settings.DefaultScriptDialogs = true;
    edge->SetScriptEnabled(true);
    edge->Settings.WebMessages = true;
    edge->Settings.BuiltInErrorPage = false;
    edge->Settings.StatusBar = false;
    edge->ApplyEngineSettings();
    // Kept because Gotowe hands it back when ReadBack is off.
    builtPage_ = BuildPage();
    edge->NavigateToString(builtPage_);
}

void TeWoxEdytor::Gotowe()
{
    if (!ReadBack) {
        Html = builtPage_;
        Text.clear();
        done(QDialog::Accepted);
        return;
    }
    Html.clear();
    Text.clear();
    // The results arrive through the callbacks, in either order, so the dialog is not closed here.
    edge->ExecuteScript(QStringLiteral("document.getElementById(\"textBox\").innerHTML;"),
                        [this](const QString& json) { HtmlArrived(json); });
    edge->ExecuteScript(QStringLiteral("document.getElementById(\"textBox\").innerText;"),
                        [this](const QString& json) { TextArrived(json); });
}

void TeWoxEdytor::HtmlArrived(const QString& Json)
{
    Html = CleanHtmlResult(Json);
    htmlArrived_ = true;
    if (OnHtmlArrived)
        OnHtmlArrived(this);
    bothCheck();
}

void TeWoxEdytor::TextArrived(const QString& Json)
{
    Text = CleanTextResult(Json);
    textArrived_ = true;
    if (OnTextArrived)
        OnTextArrived(this);
    bothCheck();
}

void TeWoxEdytor::bothCheck()
{
    // The first result stops here because the other flag is still false; the second one goes on.
    if (!(htmlArrived_ && textArrived_) || !(OnBothArrived || ReadBack))
        return;
    // The handler runs with Html and Text both filled and the dialog still open. The flags are
    // cleared after it, so a further read waits for two new results.
    if (OnBothArrived)
        OnBothArrived(this);
    htmlArrived_ = false;
    textArrived_ = false;
    if (ReadBack)
        done(QDialog::Accepted);
}

bool TeWoxEdytor::Edytuj(bool ReadBack, QString* Html, QString* Text)
{
    TeWoxEdytor w(nullptr);
    w.ReadBack = ReadBack;
    const bool ok = w.exec() == QDialog::Accepted;
    if (ok) {
        // Either pointer may be null. When the dialog is not accepted, the caller's strings stay
        // as they were.
        if (Html)
            *Html = w.Html;
        if (Text)
            *Text = w.Text;
    }
    return ok;
}
