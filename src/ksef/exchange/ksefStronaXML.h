#pragma once
// The page "Podgląd XML" shows an XML text on: its elements as a tree that folds without
// scripts (nested <details>), each value on its element's line, in the program's language. The
// text is checked against the bound of outside XML (woxGraniceXML) before the reader sees it;
// a text past it, or one that is not well-formed, shows why and then the text itself.
#include <QString>

QString StronaDrzewaXML(const QString& Xml, const QString& Tytul);
