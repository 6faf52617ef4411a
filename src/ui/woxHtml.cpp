/*
 * Lays out a small HTML dialect line by line on a QPainter and reports its size, its link count
 * and whether a point lies on a link. HtmlDrawText is the core; the short functions after it fill
 * in its arguments. For each line htmlLine first measures how much text fits and then, unless only
 * a measurement is wanted, runs again to paint that piece. nextToken cuts words and tags, while
 * applyTag changes the run and tells htmlLine what else to do. Pictures and barcodes come through
 * function-local statics, which have to be filled before a text that uses them is drawn.
 */
#include "ui/woxHtml.h"
#include "ui/woxTextDraw.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {

// Bounds the line loop in HtmlDrawText: text past the hundredth line is neither drawn nor counted
// in the height.
constexpr int kMaxHtmlLines = 100;
// Pixels per list level: at depth 2 the item's text moves 24 to the right and its bullet 12.
constexpr int kListIndent = 12;

HtmlBitmapLookup& bitmapLookup()
{
    // While this is empty, HtmlBitmap answers with a null pixmap for every name that is not a
    // registered file picture.
    static HtmlBitmapLookup lookup;
    return lookup;
}

// The picture files registered by the program, by their lower-case resource name.
QHash<QString, QPixmap>& filePictures()
{
    // Entries are replaced but never removed, so a name handed out earlier still works in a text
    // drawn later.
    static QHash<QString, QPixmap> pictures;
    return pictures;
}

HtmlBarcodeDrawer& barcodeDrawer()
{
    // While this is empty, htmlLine gives barcode tags no width and draws nothing for them.
    static HtmlBarcodeDrawer drawer;
    return drawer;
}

// "<EAN128=" and "<EAN256B=" are Code 128, "<EAN26=" an EAN-13.
bool isBarcodeTag(const QString& upperTag)
{
    // The comparison is case-sensitive, so the caller has to pass the tag already in upper case.
    return upperTag.startsWith(QLatin1String("<EAN128=")) || upperTag.startsWith(QLatin1String("<EAN26=")) ||
           upperTag.startsWith(QLatin1String("<EAN256B="));
}

// Keys are lower case because HtmlColorValue lowers the name before it looks it up.
const QHash<QString, TColor>& namedHtmlColours()
{
    static const QHash<QString, TColor> names = [] {
        QHash<QString, TColor> h;
        h.insert(QStringLiteral("clblack"), RGBToColor(0, 0, 0));
        h.insert(QStringLiteral("clmaroon"), RGBToColor(128, 0, 0));
        h.insert(QStringLiteral("clred"), RGBToColor(255, 0, 0));
        h.insert(QStringLiteral("clgreen"), RGBToColor(0, 128, 0));
        h.insert(QStringLiteral("cllime"), RGBToColor(0, 255, 0));
        h.insert(QStringLiteral("clolive"), RGBToColor(128, 128, 0));
        h.insert(QStringLiteral("clblue"), RGBToColor(0, 0, 255));
        h.insert(QStringLiteral("clnavy"), RGBToColor(0, 0, 128));
        h.insert(QStringLiteral("claqua"), RGBToColor(0, 255, 255));
        h.insert(QStringLiteral("clteal"), RGBToColor(0, 128, 128));
        h.insert(QStringLiteral("clyellow"), RGBToColor(255, 255, 0));
        h.insert(QStringLiteral("clpurple"), RGBToColor(128, 0, 128));
        h.insert(QStringLiteral("clfuchsia"), RGBToColor(255, 0, 255));
        h.insert(QStringLiteral("clsilver"), RGBToColor(192, 192, 192));
        h.insert(QStringLiteral("clwhite"), RGBToColor(255, 255, 255));
        h.insert(QStringLiteral("clgray"), RGBToColor(128, 128, 128));
        // The order of these names carries their value, since each one becomes its position plus
        // one under a high byte of 0xFF. For example clbtnface, the fifteenth, becomes 0xFF00000F.
        // Inserting or moving a name would shift the others, and the loop bound has to match the
        // length of the list.
        const char* system[] = {"clbackground", "clactivecaption", "clinactivecaption", "clmenu",
                                "clwindow", "clwindowframe", "clmenutext", "clwindowtext",
                                "clcaptiontext", "clactiveborder", "clinactiveborder",
                                "clappworkspace", "clhighlight", "clhighlighttext", "clbtnface",
                                "clbtnshadow", "clgraytext", "clbtntext", "clinactivecaptiontext",
                                "clbtnhighlight", "cl3ddkshadow", "cl3dlight", "clinfotext", "clinfobk"};
        for (int i = 0; i < 24; ++i)
            h.insert(QString::fromLatin1(system[i]), TColor(0xFF000000u | uint32_t(i + 1)));
        return h;
    }();
    return names;
}

// The value of an attribute: the text between the first pair of double quotes after its name.
QString htmlAttr(const QString& tag, const QString& name)
{
    // This is a plain substring search over the whole tag, so a short name can match inside
    // another word; callers add a leading blank where that matters. A missing attribute and an
    // empty one both come back as an empty string.
    const int at = tag.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    const int open = tag.indexOf(QLatin1Char('"'), at + name.size());
    if (open < 0)
        return {};
    const int close = tag.indexOf(QLatin1Char('"'), open + 1);
    if (close < 0)
        return {};
    return tag.mid(open + 1, close - open - 1);
}

// The run's font and colours; the measuring and the drawing pass each keep one.
struct HtmlRun {
    QFont font;
    QColor colour;
    QColor wordBack;          // FONT bgcolor: painted behind words
    // What the closing FONT tag puts back. There is one level only, not a stack.
    QColor wordBackBefore;
    bool sub = false, sup = false, shadow = false, link = false;
    int rotation = 0;
    // The whole font as it was before the first rotation; the closing tag brings it back, which
    // also drops bold or italic set in between.
    QFont fontBeforeRotation;
    QColor band;              // P bgcolor band
    QColor backBeforeBand;
};

// State shared by both passes over a text. The passes change listDepth and linkCount as they meet
// tags, so HtmlDrawText has to rewind these two before it draws a line it has just measured.
struct HtmlCall {
    QPainter* canvas = nullptr;
    THtmlDrawArgs* args = nullptr;
    QFont baseFont;
    QColor baseColour;
    QColor entryBrush;        // brush colour at entry
    QColor brush;             // current brush colour (BODY, FONT bgcolor)
    // left lies one pixel inside the caller's rectangle, which is why the fills start at left - 1.
    // For a rectangle at x 10 with width 100, left is 11 and right is 110.
    int left = 0, top = 0, right = 0, bottom = 0;   // drawing rectangle, exclusive right/bottom
    int alignment = 0;        // 0 left, 1 right, 2 centre
    int listDepth = 0;
    // Links opened so far, so inside a link it is that link's number counted from 1.
    int linkCount = 0;
    QString href;
    // A printer canvas measures in its own resolution; the screen's metrics would lay the
    // text out for the wrong size.
    QPaintDevice* metricsDevice = nullptr;
};

// The measuring pass fills in consumed, width, height and the extras. HtmlDrawText then derives
// left and boxBottom from them, and the drawing pass relies on both.
struct HtmlLine {
    int consumed = 0;     // characters of the remaining text on this line
    int width = 0;
    int height = 0;
    // Room below for subscripts, room above for superscripts, and how far the words are lifted
    // beside a picture with top or middle alignment.
    int subExtra = 0, supExtra = 0, imageRaise = 0;
    bool hit = false;
    int left = 0, top = 0, boxBottom = 0;
};

QFontMetrics htmlMetrics(const HtmlCall& call, const QFont& font)
{
    return call.metricsDevice ? QFontMetrics(font, call.metricsDevice) : QFontMetrics(font);
}

int ghHeight(const HtmlCall& call, const QFont& font)
{
    return htmlMetrics(call, font).height();
}

QColor resolved(TColor c)
{
    return ToQColor(c);
}

// Applies one tag to the run; answers what the line routine must do with it.
enum class TagEffect { None, BreakAfter, ListItem, Image, Rule, Indent };

// Runs in both passes, once with each pass's own run, so that fonts and colours change at the same
// words in both. Painting is done only when drawing is set, because the line's box is not known
// while measuring. A tag that matches no branch is dropped without a trace.
TagEffect applyTag(HtmlCall& call, HtmlRun& run, const QString& tag, bool drawing, const HtmlLine& line)
{
    const QString up = tag.toUpper();
    const THtmlDrawArgs& a = *call.args;
    if (up.startsWith(QLatin1String("</"))) {
        // Closing tags are told apart by their first one or two letters, so one branch can serve
        // several tags: B also takes the end of BLINK, where the second letter L picks the colour
        // instead of the weight.
        const QChar c = up.size() > 2 ? up.at(2) : QChar();
        const QChar c2 = up.size() > 3 ? up.at(3) : QChar();
        if (c == QLatin1Char('A')) {
            run.link = false;
            run.font.setUnderline(false);
            if (!a.SelectedMode)
                run.colour = call.baseColour;
        } else if (c == QLatin1Char('B')) {
            if (c2 == QLatin1Char('L'))
                run.colour = call.baseColour;
            else
                run.font.setBold(false);
        } else if (c == QLatin1Char('F')) {
            run.font.setFamily(call.baseFont.family());
            // A font whose size was set in pixels reports a point size of -1, so the size has to
            // be restored in the unit the base font uses.
            if (call.baseFont.pointSizeF() > 0)
                run.font.setPointSizeF(call.baseFont.pointSizeF());
            else
                run.font.setPixelSize(call.baseFont.pixelSize());
            if (!a.SelectedMode) {
                // Colour goes back to the base colour, not to that of an enclosing FONT: after the
                // inner of two nested FONT tags ends, the words take the caller's pen colour. In
                // selected mode colours were never changed, so there is nothing to undo.
                run.colour = call.baseColour;
                run.wordBack = run.wordBackBefore;
            }
        } else if (c == QLatin1Char('I')) {
            run.font.setItalic(false);
        } else if (c == QLatin1Char('P')) {
            run.band = QColor();
            run.wordBack = run.backBeforeBand;
            return TagEffect::BreakAfter;
        } else if (c == QLatin1Char('R')) {
            if (run.rotation != 0)
                run.font = run.fontBeforeRotation;
            run.rotation = 0;
        } else if (c == QLatin1Char('S') && (c2 == QLatin1Char('U'))) {
            // One closing tag ends both, since SUB and SUP share the letters SU.
            run.sub = run.sup = false;
        } else if (c == QLatin1Char('S') && c2 == QLatin1Char('H')) {
            run.shadow = false;
        } else if (c == QLatin1Char('S')) {
            run.font.setStrikeOut(false);
        } else if (up == QLatin1String("</UL>") && call.listDepth > 0) {
            --call.listDepth;
        } else if (c == QLatin1Char('U')) {
            run.font.setUnderline(false);
        }
        return TagEffect::None;
    }

    const QChar c = up.size() > 1 ? up.at(1) : QChar();
    // The tests run from exact names to first letters, and their order matters: UL has to come
    // before the general U test, or a list would turn underlining on.
    if (up == QLatin1String("<B>")) {
        run.font.setBold(true);
    } else if (up == QLatin1String("<I>")) {
        run.font.setItalic(true);
    } else if (up == QLatin1String("<UL>")) {
        ++call.listDepth;
    } else if (c == QLatin1Char('U')) {
        run.font.setUnderline(true);
    } else if (up == QLatin1String("<S>")) {
        run.font.setStrikeOut(true);
    } else if (up == QLatin1String("<SUB>")) {
        run.sub = true;
    } else if (up == QLatin1String("<SUP>")) {
        run.sup = true;
    } else if (up == QLatin1String("<SHAD>")) {
        run.shadow = true;
    } else if (up.startsWith(QLatin1String("<BLINK"))) {
        // In the hidden phase the words take the background brush colour instead of being left
        // out, so they keep their width and the line does not jump.
        if (!a.BlinkVisible)
            run.colour = call.entryBrush.isValid() ? call.entryBrush : QColor(Qt::white);
    } else if (up == QLatin1String("<BR>")) {
        return TagEffect::BreakAfter;
    } else if (up.startsWith(QLatin1String("<BODY"))) {
        // The fill covers the whole rectangle, including anything drawn before it, so this tag
        // belongs at the start of the text. QRect built from two points includes both corners,
        // hence the - 1 on right and bottom.
        const TColor bg = HtmlColorValue(htmlAttr(tag, QStringLiteral("bgcolor")));
        if (bg != clNone && !a.SelectedMode) {
            call.brush = resolved(bg);
            if (drawing && !a.HitTestOnly)
                call.canvas->fillRect(QRect(QPoint(call.left - 1, call.top), QPoint(call.right - 1, call.bottom - 1)), call.brush);
        }
    } else if (c == QLatin1Char('F')) {
        const QString face = htmlAttr(tag, QStringLiteral("face"));
        if (!face.isEmpty())
            run.font.setFamily(face);
        if (!a.SelectedMode) {
            // The leading blank keeps this from finding the end of "bgcolor".
            const TColor fc = HtmlColorValue(htmlAttr(tag, QStringLiteral(" color")));
            if (fc != clNone)
                run.colour = resolved(fc);
            const TColor bc = HtmlColorValue(htmlAttr(tag, QStringLiteral("bgcolor")));
            if (bc != clNone) {
                run.wordBackBefore = run.wordBack;
                run.wordBack = resolved(bc);
            }
        }
        bool ok = false;
        const int size = htmlAttr(tag, QStringLiteral("size")).trimmed().toInt(&ok);
        if (ok && size > 0)
            run.font.setPointSize(size);
    } else if (c == QLatin1Char('A')) {
        call.href = htmlAttr(tag, QStringLiteral("href"));
        // Counting comes before the hover test, so HoverLink is compared with a number that starts
        // at 1.
        ++call.linkCount;
        run.link = true;
        const bool styled = !a.HoverOnlyLinks || a.HoverLink == call.linkCount;
        if (styled) {
            run.font.setUnderline(true);
            if (!a.SelectedMode && a.LinkTextColor != clNone)
                run.colour = resolved(a.LinkTextColor);
        }
    } else if (up.startsWith(QLatin1String("<IMG")) || isBarcodeTag(up)) {
        return TagEffect::Image;
    } else if (up.startsWith(QLatin1String("<IND"))) {
        return TagEffect::Indent;
    } else if (c == QLatin1Char('L')) {
        return TagEffect::ListItem;
    } else if (c == QLatin1Char('P')) {
        const QString align = htmlAttr(tag, QStringLiteral("align")).toLower();
        // Alignment holds for the whole line the tag stands on, because HtmlDrawText places the
        // line after measuring it. It also stays for later lines until another P names a different
        // one; the closing tag does not reset it.
        if (align.contains(QLatin1String("right")))
            call.alignment = 1;
        if (align.contains(QLatin1String("left")))
            call.alignment = 0;
        if (align.contains(QLatin1String("center")))
            call.alignment = 2;
        const TColor band = HtmlColorValue(htmlAttr(tag, QStringLiteral("bgcolor")));
        if (band != clNone && !a.SelectedMode) {
            run.backBeforeBand = run.wordBack;
            // The band is kept in the run so that htmlLine can repaint it at the start of each
            // further line. The fill here covers the line on which the tag itself appears.
            run.band = resolved(band);
            if (drawing && !a.HitTestOnly)
                call.canvas->fillRect(QRect(QPoint(call.left - 1, line.top), QPoint(call.right - 1, line.boxBottom - 1)), run.band);
        }
    } else if (c == QLatin1Char('H')) {
        return TagEffect::Rule;
    } else if (c == QLatin1Char('R')) {
        bool ok = false;
        const int degrees = htmlAttr(tag, QStringLiteral("a")).trimmed().toInt(&ok);
        if (ok) {
            // A second rotation inside the first must not overwrite the saved font.
            if (run.rotation == 0)
                run.fontBeforeRotation = run.font;
            run.rotation = degrees;
        }
    }
    (void)line;
    return TagEffect::None;
}

struct HtmlToken {
    bool isTag = false;
    QString text;
    int end = 0;    // index just past the token in the line's text
};

// The next token from position pos; false at the end or at an unterminated tag.
bool nextToken(const QString& text, int pos, HtmlToken& token)
{
    if (pos >= text.size())
        return false;
    if (text.at(pos) == QLatin1Char('<')) {
        const int close = text.indexOf(QLatin1Char('>'), pos);
        if (close < 0)
            return false;
        token.text = text.mid(pos, close - pos + 1);
        token.end = close + 1;
        // "<#name>" is shown as the text "#name".
        token.isTag = !(token.text.size() > 2 && token.text.at(1) == QLatin1Char('#'));
        if (!token.isTag)
            token.text = token.text.mid(1, token.text.size() - 2);
        return true;
    }
    int blank = text.indexOf(QLatin1Char(' '), pos);
    int lt = text.indexOf(QLatin1Char('<'), pos);
    int end;
    // The blank stays with the word before it, which lets htmlLine leave it out of the width when
    // the word is the last on its line.
    if (blank >= 0 && (lt < 0 || blank < lt))
        end = blank + 1;
    else if (lt >= 0)
        end = lt;
    else
        end = text.size();
    token.isTag = false;
    token.text = text.mid(pos, end - pos);
    token.end = end;
    return true;
}

// One line: in the measuring pass it finds how much of the text fits and the line's metrics; in
// the drawing pass it draws that part into the box the measuring pass found.
void htmlLine(HtmlCall& call, HtmlRun& run, const QString& text, bool measuring, HtmlLine& line)
{
    QPainter& canvas = *call.canvas;
    const THtmlDrawArgs& a = *call.args;
    // With left 11 and right 110 this is 98, the limit that words and pictures are tested against.
    const int available = call.right - call.left - 1;
    const bool paint = !measuring && !a.HitTestOnly;
    if (measuring) {
        // A line holding nothing but a BR still gets the height of the current font. Smaller words
        // later in the line do not reduce it.
        line.height = ghHeight(call, run.font);
        line.subExtra = line.supExtra = line.imageRaise = 0;
    } else if (run.band.isValid() && paint) {
        // Continues a P band from an earlier line. It is painted before the words, which would
        // otherwise be covered.
        canvas.fillRect(QRect(QPoint(call.left - 1, line.top), QSize(call.right - call.left + 1, ghHeight(call, run.font))), run.band);
    }
    int x = 0;                // position from the line's left edge
    int widthTrimmed = 0;
    bool itemSeen = false;
    int pos = 0;
    HtmlToken token;
    // Extent of the focused link on this line. As both are local, a link that wraps gets a
    // separate frame on each line.
    int focusLeft = -1, focusRight = -1;
    auto wordBottom = [&]() {
        // With boxBottom 40 and both extras 4, normal words end at 36, subscripts at 40 and
        // superscripts at 32. imageRaise then lifts all of them alike.
        int bottom = line.boxBottom - line.subExtra;
        if (run.sub)
            bottom += line.subExtra;
        if (run.sup)
            bottom -= line.supExtra;
        return bottom - line.imageRaise;
    };
    while (nextToken(text, pos, token)) {
        if (!token.isTag) {
            // Entities are decoded after the text has been cut into tokens, so an escaped "<" is
            // shown and cannot open a tag.
            const QString word = HtmlDecodeWordEntities(token.text);
            const QFontMetrics fm = htmlMetrics(call, run.font);
            const int h = fm.height();
            const int w = fm.horizontalAdvance(word);
            const bool endsBlank = word.endsWith(QLatin1Char(' '));
            const int wTrim = endsBlank ? fm.horizontalAdvance(word.left(word.size() - 1)) : w;
            if (measuring) {
                // The first word is taken whatever its width, or the line would consume nothing.
                const bool empty = x == 0 && widthTrimmed == 0;
                // The trailing blank does not count. With 98 available and x at 80, a word of 17
                // fits and one of 18 wraps. A word of 98 or more stays where it is and overflows,
                // as a fresh line would not hold it either.
                if (!empty && !(x + wTrim < available || wTrim >= available))
                    break;   // the word begins the next line
                if (h > line.height)
                    line.height = h;
                // A quarter of the word's height is reserved: 4 pixels for a word 16 high. The
                // largest such word on the line decides.
                if (run.sub && h / 4 > line.subExtra)
                    line.subExtra = h / 4;
                if (run.sup && h / 4 > line.supExtra)
                    line.supExtra = h / 4;
                // This settles just the horizontal position; HtmlDrawText checks the vertical one
                // once the box is known.
                const int px = a.PointX - line.left;
                if (run.link && px >= x && px < x + w)
                    line.hit = true;
            } else if (paint) {
                const int bottom = wordBottom();
                const int baseline = bottom - fm.descent();
                const int absX = line.left + x;
                canvas.setFont(run.font);
                // Both fills use the full width with the blank, so neighbouring words join without
                // gaps. The link background goes over the word background.
                if (run.wordBack.isValid())
                    canvas.fillRect(QRect(absX, bottom - h, w, h), run.wordBack);
                if (run.link && a.LinkBackColor != clNone && !a.SelectedMode)
                    canvas.fillRect(QRect(absX, bottom - h, w, h), resolved(a.LinkBackColor));
                if (run.rotation != 0) {
                    canvas.save();
                    // The origin moves to the start of the baseline so that the word turns about
                    // that point. Qt turns clockwise for positive angles, hence the minus sign for
                    // a counterclockwise turn. The advance below still uses the unrotated width.
                    canvas.translate(absX, baseline);
                    canvas.rotate(-run.rotation);
                    canvas.setPen(run.colour);
                    canvas.drawText(0, 0, word);
                    canvas.restore();
                } else {
                    if (run.shadow) {
                        canvas.setPen(resolved(a.ShadowColor));
                        canvas.drawText(absX + a.ShadowOffset, baseline + a.ShadowOffset, word);
                    }
                    canvas.setPen(run.colour);
                    canvas.drawText(absX, baseline, word);
                }
                // FocusLink counts from 0 while linkCount counts from 1.
                if (run.link && call.linkCount - 1 == a.FocusLink) {
                    if (focusLeft < 0)
                        focusLeft = absX;
                    focusRight = absX + wTrim;
                }
            }
            x += w;
            // The line's width without the last blank: for x 30, w 20 and wTrim 16 the position
            // becomes 50 and the width 46. Right and centre alignment depend on it.
            widthTrimmed = x - (w - wTrim);
            pos = token.end;
            continue;
        }
        // A tag that may end the line before itself is judged before it takes effect.
        const QString up = token.text.toUpper();
        const bool isItem = !up.startsWith(QLatin1String("</")) && up.size() > 1 && up.at(1) == QLatin1Char('L');
        // Only a second item starts a new line, so text before the first item shares its line.
        // "a<li>b<li>c" gives one line with a and b, then one with c. Breaking before applyTag
        // leaves the tag for the next line and avoids applying it twice.
        if (measuring && isItem && itemSeen)
            break;
        QPixmap image;
        if (up.startsWith(QLatin1String("<IMG"))) {
            const QString src = htmlAttr(token.text, QStringLiteral("src"));
            if (src.startsWith(QLatin1String("res://"), Qt::CaseInsensitive))
                image = HtmlBitmap(src.mid(6));
        }
        QSize barcode;
        if (isBarcodeTag(up) && barcodeDrawer())
            barcode = barcodeDrawer()(nullptr, QPoint(), HtmlBarcodeData(token.text));
        const int pictureWidth = !image.isNull() ? image.width() : barcode.width();
        // With 98 available and x at 60, a picture 48 wide moves to the next line. One 120 wide
        // stays, since no line could hold it.
        if (measuring && pictureWidth > 0 && x > 0 && x + pictureWidth > available && pictureWidth <= available)
            break;
        const TagEffect effect = applyTag(call, run, token.text, !measuring, line);
        pos = token.end;
        switch (effect) {
        case TagEffect::BreakAfter:
            // The tag is counted as consumed, so the next line starts after it. While drawing, the
            // text was already cut at this point and the loop ends by itself.
            if (measuring) {
                line.consumed = pos;
                line.width = widthTrimmed;
                return;
            }
            break;
        case TagEffect::Rule:
            if (paint) {
                canvas.setPen(QPen(Qt::black, 1));
                canvas.drawLine(call.left - 1, line.boxBottom, call.right - 1, line.boxBottom);
            }
            if (measuring) {
                line.consumed = pos;
                line.width = widthTrimmed;
                return;
            }
            break;
        case TagEffect::ListItem: {
            itemSeen = true;
            // Outside a list the depth is 0, so the item gets neither bullet nor indent but still
            // separates lines.
            const int d = call.listDepth;
            if (d > 0 && paint) {
                const QFont saved = canvas.font();
                QFont bulletFont = run.font;
                canvas.setFont(bulletFont);
                canvas.setPen(run.colour);
                // Odd levels get a round bullet and even levels the letter o.
                const QString bullet = (d % 2 == 1) ? QString(QChar(0x2022)) : QStringLiteral("o");
                canvas.drawText(line.left + x + (d - 1) * kListIndent, wordBottom() - htmlMetrics(call, bulletFont).descent(), bullet);
                canvas.setFont(saved);
            }
            x += d * kListIndent;
            widthTrimmed = x;
            break;
        }
        case TagEffect::Indent: {
            bool ok = false;
            const int ix = htmlAttr(token.text, QStringLiteral("x")).trimmed().toInt(&ok);
            if (ok) {
                const int target = ix - 1;   // from the rectangle's left edge, which lies one pixel left
                // Works as a tab stop that moves forward only: x="40" takes position 25 to 39,
                // while text already at 60 goes on from there.
                if (target > x) {
                    x = target;
                    widthTrimmed = x;
                }
            }
            break;
        }
        case TagEffect::Image:
            if (barcode.width() > 0) {
                if (measuring)
                    line.height = std::max(line.height, barcode.height());
                else if (paint)
                    barcodeDrawer()(&canvas, QPoint(line.left + x, line.top), HtmlBarcodeData(token.text));
                x += barcode.width();
                widthTrimmed = x;
            } else if (!image.isNull()) {
                if (measuring) {
                    if (image.height() > line.height)
                        line.height = image.height();
                    const QString align = htmlAttr(token.text, QStringLiteral("align")).toLower();
                    // Without align the words stand at the bottom. For a picture 32 high and a
                    // font 16 high, top raises them by 16 and middle by 8.
                    const int gh = ghHeight(call, run.font);
                    if (align.startsWith(QLatin1String("top")))
                        line.imageRaise = std::max(line.imageRaise, line.height - gh);
                    else if (align.startsWith(QLatin1String("middle")))
                        line.imageRaise = std::max(line.imageRaise, (line.height - gh) / 2);
                } else if (paint) {
                    // The conversion gives each pixel an alpha value, without which the
                    // transparent colour could not be stored.
                    QImage img = image.toImage().convertToFormat(QImage::Format_ARGB32);
                    // The top left pixel decides: if it is opaque cyan, every pixel of exactly
                    // that colour becomes transparent; otherwise the picture is drawn unchanged.
                    if (img.pixel(0, 0) == qRgb(0, 255, 255)) {
                        for (int iy = 0; iy < img.height(); ++iy)
                            for (int ix = 0; ix < img.width(); ++ix)
                                if (img.pixel(ix, iy) == qRgb(0, 255, 255))
                                    img.setPixel(ix, iy, qRgba(0, 0, 0, 0));
                    }
                    const QRect target(line.left + x, line.top, img.width(), img.height());
                    if (a.PrintMode)
                        StretchBitmapToRect(canvas, target, QPixmap::fromImage(img));
                    else
                        canvas.drawImage(target, img);
                }
                if (run.link) {
                    const int px = a.PointX - line.left;
                    if (px > x && px < x + image.width() && a.PointY > line.top && a.PointY < line.boxBottom)
                        line.hit = true;
                }
                x += image.width();
                widthTrimmed = x;
            }
            break;
        case TagEffect::None:
            break;
        }
    }
    if (measuring) {
        // Either everything fitted or the line ended before the token at pos (or at an
        // unterminated tag, which ends the whole text).
        HtmlToken probe;
        // For "abc <b" the probe at the unclosed tag fails, so the whole text is consumed and
        // nothing is left to loop on.
        line.consumed = nextToken(text, pos, probe) ? pos : text.size();
        line.width = widthTrimmed;
    } else if (paint && focusLeft >= 0) {
        // Drawn after the words so that their backgrounds do not cover the frame.
        canvas.setPen(QPen(Qt::black, 1, Qt::DotLine));
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(QRect(QPoint(focusLeft, line.top), QPoint(focusRight, line.boxBottom - 1)));
    }
}

// Runs before any splitting, so these three tags never reach applyTag. The </font> that replaces
// part of "<ok>" also ends a FONT around it, because the closing tag goes back to the base font.
QString replaceShorthands(QString text)
{
    text.replace(QLatin1String("<yes>"), QLatin1String("<img src=\"res://grid_OK_Yes\">"), Qt::CaseInsensitive);
    text.replace(QLatin1String("<no>"), QLatin1String("<img src=\"res://grid_OK_No\">"), Qt::CaseInsensitive);
    text.replace(QLatin1String("<ok>"), QLatin1String("<font face=\"Webdings\">a</font>"), Qt::CaseInsensitive);
    return text;
}

} // namespace

void SetHtmlBitmapLookup(HtmlBitmapLookup lookup)
{
    bitmapLookup() = std::move(lookup);
    // Qt's own rich text (labels, text browsers) draws the program's "res://" pictures as well;
    // the name after the scheme is looked up without regard to case, as the URL keeps none.
    QTextDocument::setDefaultResourceProvider([](const QUrl& url) -> QVariant {
        const QString s = url.toString();
        if (!s.startsWith(QLatin1String("res://"), Qt::CaseInsensitive))
            return {};
        const QPixmap p = HtmlBitmap(s.mid(6));
        return p.isNull() ? QVariant() : QVariant(p);
    });
}

void SetHtmlBarcodeDrawer(HtmlBarcodeDrawer drawer)
{
    barcodeDrawer() = std::move(drawer);
}

QString HtmlBarcodeText(const QString& tag)
{
    // "<EAN128=123>" and "<EAN128="123">" both give "123". Quoted text keeps its outer blanks and
    // needs its closing quote, or the result is empty; unquoted text is trimmed and may run to the
    // end of the tag.
    const int eq = tag.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    int from = eq + 1;
    if (from < tag.size() && tag.at(from) == QLatin1Char('"')) {
        const int end = tag.indexOf(QLatin1Char('"'), from + 1);
        return end < 0 ? QString() : tag.mid(from + 1, end - from - 1);
    }
    int end = tag.indexOf(QLatin1Char('>'), from);
    if (end < 0)
        end = tag.size();
    return tag.mid(from, end - from).trimmed();
}

QString HtmlBarcodeData(const QString& tag)
{
    const QString text = HtmlBarcodeText(tag);
    // Ten characters are enough, as the longest prefix tested has nine. The leading character
    // tells the drawer which code to use; EAN128 text goes out without one.
    const QString up = tag.left(10).toUpper();
    if (up.startsWith(QLatin1String("<EAN26=")))
        return QChar(HtmlKodEAN13) + text;
    if (up.startsWith(QLatin1String("<EAN256B=")))
        return QChar(HtmlKodCode128B) + text;
    return text;
}

QString HtmlPictureFromFile(const QString& filePath)
{
    const QFileInfo info(filePath);
    if (!info.isFile())
        return {};
    const QPixmap picture(info.absoluteFilePath());
    if (picture.isNull())
        return {};
    // one name per file; the picture is read again, as the file may have changed since
    const QString name = QStringLiteral("plik-") +
                         QString::fromLatin1(QCryptographicHash::hash(info.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex());
    filePictures().insert(name, picture);
    return name;
}

QPixmap HtmlBitmap(const QString& resourceName)
{
    // Names with this prefix go to the file pictures alone and are never passed to the lookup. The
    // name is lowered because the keys are stored in lower case.
    if (resourceName.startsWith(QLatin1String("plik-"), Qt::CaseInsensitive))
        return filePictures().value(resourceName.toLower());
    if (!bitmapLookup())
        return {};
    return bitmapLookup()(resourceName);
}

TColor HtmlColorValue(const QString& value)
{
    // A name the table lacks gives black, not clNone.
    if (value.contains(QLatin1String("cl"), Qt::CaseInsensitive))
        return namedHtmlColours().value(value.trimmed().toLower(), RGBToColor(0, 0, 0));
    const int hash = value.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        const QString hex = value.mid(hash + 1, 6);
        bool ok = false;
        const uint rgb = hex.toUInt(&ok, 16);
        // "#FF8000" gives red 255, green 128, blue 0. Fewer than six digits or a wrong digit count
        // as no colour, which callers treat like a missing attribute.
        if (!ok || hex.size() < 6)
            return clNone;
        return RGBToColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    }
    return clNone;
}

QString HtmlDecodeWordEntities(const QString& word)
{
    static const struct { const char* entity; QChar ch; } entities[] = {
        {"&lt;", QLatin1Char('<')}, {"&gt;", QLatin1Char('>')},
        {"&amp;", QLatin1Char('&')}, {"&quot;", QLatin1Char('"')}};
    if (!word.contains(QLatin1Char('&')))
        return word;
    QString out;
    out.reserve(word.size());
    int i = 0;
    // A single pass whose output is not scanned again: "&amp;lt;" becomes "&lt;" and stays so. An
    // ampersand that starts none of the four entities is copied as it is.
    while (i < word.size()) {
        if (word.at(i) == QLatin1Char('&')) {
            bool matched = false;
            for (const auto& e : entities) {
                const QLatin1String name(e.entity);
                if (QStringView(word).mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    out += e.ch;
                    i += name.size();
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        out += word.at(i++);
    }
    return out;
}

bool HtmlDrawText(QPainter& canvas, const QString& source, const QRect& rect, THtmlDrawArgs& args)
{
    const QString text = replaceShorthands(source);
    HtmlCall call;
    call.canvas = &canvas;
    call.args = &args;
    call.baseFont = canvas.font();
    if (args.PrintMode)
        call.metricsDevice = canvas.device();
    call.baseColour = canvas.pen().color();
    // An invalid colour stands for a canvas without a brush; hidden BLINK words are then drawn in
    // white.
    call.entryBrush = canvas.brush().style() == Qt::NoBrush ? QColor() : canvas.brush().color();
    call.brush = call.entryBrush;
    const QBrush savedBrush = canvas.brush();
    const QPen savedPen = canvas.pen();
    canvas.setBrush(Qt::NoBrush);
    canvas.setBackgroundMode(Qt::TransparentMode);
    args.Width = args.Height = args.LinkCount = 0;
    args.LinkUnderPoint = -1;
    call.left = rect.left() + 1;
    call.top = rect.top();
    call.right = rect.left() + rect.width();
    call.bottom = rect.top() + rect.height();
    const int available = call.right - call.left;

    // Each pass needs its own run: by the time a line is drawn, the measuring run already has the
    // state of that line's end, while the drawing run still has that of its start.
    HtmlRun measureRun, drawRun;
    measureRun.font = drawRun.font = call.baseFont;
    measureRun.colour = drawRun.colour = call.baseColour;
    bool result = false;
    QString rest = text;
    int y = call.top;
    bool anyLine = false;
    for (int n = 0; n < kMaxHtmlLines && !rest.isEmpty(); ++n) {
        HtmlLine line;
        line.top = y;
        line.left = call.left;
        const int depthBefore = call.listDepth;
        const int linksBefore = call.linkCount;
        try {
            htmlLine(call, measureRun, rest, true, line);
        } catch (...) {
            // If measuring fails, the rest of the text counts as used up and the loop ends after
            // this line.
            line.consumed = rest.size();
        }
        if (line.consumed <= 0)
            line.consumed = rest.size();   // nothing could be taken: the text ends here
        if (call.alignment == 1)
            line.left = call.right - line.width;
        else if (call.alignment == 2)
            line.left = call.left + (available - line.width) / 2;
        const int boxHeight = line.height + line.subExtra + line.supExtra;
        line.boxBottom = y + boxHeight;
        if (!args.MeasureOnly) {
            const int measuredLinks = call.linkCount;
            // Rewound so that the drawing pass meets the tags with the same list depth and link
            // numbers; otherwise a UL would indent twice and links would be counted twice.
            call.listDepth = depthBefore;
            call.linkCount = linksBefore;
            try {
                htmlLine(call, drawRun, rest.left(line.consumed), false, line);
            } catch (...) {
            }
            // If drawing stopped early on an exception, the measured count keeps the numbering
            // right for the lines that follow.
            call.linkCount = std::max(call.linkCount, measuredLinks);
        }
        if (line.hit) {
            const int gh = ghHeight(call, measureRun.font);
            // The band of the words, one font height up from the raised bottom. With boxBottom 40,
            // no raise and a font 16 high, y from 25 to 39 counts. The rectangle reported spans
            // the line's whole width.
            const int low = line.boxBottom - line.imageRaise - gh;
            const int high = line.boxBottom - line.imageRaise;
            if (args.PointY > low && args.PointY < high) {
                result = true;
                args.LinkUnderPoint = call.linkCount;
                args.LinkUnderPointRect = QRect(QPoint(line.left, low), QPoint(line.left + line.width, high));
            }
        }
        if (line.width > args.Width)
            args.Width = line.width;
        if (boxHeight > 0)
            anyLine = true;
        args.Height += boxHeight;
        y += boxHeight;
        rest = rest.mid(line.consumed);
        // An unterminated tag at the front ends the text.
        HtmlToken probe;
        if (!nextToken(rest, 0, probe))
            break;
        // Drawing stops below the rectangle, so Height and LinkCount then cover just the lines
        // reached. A pure measurement goes on and gives the height of the text up to the line
        // limit.
        if (y > call.bottom && !args.MeasureOnly)
            break;
    }
    if (!anyLine)
        args.Height = ghHeight(call, call.baseFont);
    args.LinkCount = call.linkCount;
    canvas.setBrush(savedBrush);
    canvas.setPen(savedPen);
    canvas.setFont(call.baseFont);
    return result;
}

namespace {
// Fields not set here keep the defaults of THtmlDrawArgs.
THtmlDrawArgs programArgs(int pointX, int pointY, bool measureOnly)
{
    THtmlDrawArgs a;
    a.PointX = pointX;
    a.PointY = pointY;
    a.MeasureOnly = measureOnly;
    return a;
}
} // namespace

// Paints nothing; returns true when the point lies on a link.
bool HtmlMeasureAt(QPainter& canvas, const QString& text, const QRect& rect, int pointX, int pointY,
                   int& width, int& height)
{
    THtmlDrawArgs a = programArgs(pointX, pointY, true);
    const bool r = HtmlDrawText(canvas, text, rect, a);
    width = a.Width;
    height = a.Height;
    return r;
}

bool HtmlDraw(QPainter& canvas, const QString& text, const QRect& rect, int pointX, int pointY,
              bool measureOnly, int& width, int& height)
{
    THtmlDrawArgs a = programArgs(pointX, pointY, measureOnly);
    const bool r = HtmlDrawText(canvas, text, rect, a);
    width = a.Width;
    height = a.Height;
    return r;
}

bool HtmlDrawSized(QPainter& canvas, const QString& text, const QRect& rect, int pointX, int pointY,
                   int& width, int& height)
{
    return HtmlDraw(canvas, text, rect, pointX, pointY, false, width, height);
}

bool HtmlDrawAt(QPainter& canvas, const QString& text, const QRect& rect, int pointX, int pointY)
{
    int w = 0, h = 0;
    return HtmlDraw(canvas, text, rect, pointX, pointY, false, w, h);
}

// Draws the text as well as measuring it, so the height leaves out lines that start below the
// rectangle. The width gets 2 pixels more than the widest line.
void HtmlTextHeight(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size)
{
    int w = 0, h = 0;
    HtmlDraw(canvas, text, rect, 0, 0, false, w, h);
    size = QPoint(w + 2, h);
}

// Measures without painting and returns the exact width, so its result can differ from that of
// HtmlTextHeight in both directions.
void HtmlTextSize(QPainter& canvas, const QString& text, const QRect& rect, QPoint& size)
{
    int w = 0, h = 0;
    HtmlDraw(canvas, text, rect, 0, 0, true, w, h);
    size = QPoint(w, h);
}
