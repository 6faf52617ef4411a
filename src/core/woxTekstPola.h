#pragma once
// What an edited text field stores: a one-line value without blanks at its ends, nothing for
// blanks alone. A blank typed or pasted into a field is no value (an optional code of one blank
// would go into an e-invoice); the lines of a longer text keep their layout.
#include <QString>

QString TekstPola(const QString& Tekst);
