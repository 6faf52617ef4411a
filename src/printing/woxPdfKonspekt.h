#pragma once
// What the PDF writer of the toolkit lacks: the outline (the title with one entry a page) and
// the owner-password protection against changes. Both are added to a written file with qpdf.
#include <QString>

// Adds the outline and, with Protect, encrypts the file (no open password; changes, form
// filling, annotating and page assembly refused). The file is replaced only on success.
bool UzupelnijPdf(const QString& FileName, const QString& Title, bool Protect, const QString& OwnerPassword,
                  QString* Error = nullptr);

// The owner password of protected PDFs: the setting kept sealed for the user, else the PDF
// file's own name (the rule the program always had).
QString HasloWlascicielaPdf(const QString& PdfFileName);
void UstawHasloWlascicielaPdf(const QString& Password);
