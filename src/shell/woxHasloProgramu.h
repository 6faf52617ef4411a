#pragma once
// The program's start password: asked when the main window is made. It is only ever checked,
// so the user's config folder keeps a salted hash of it ("Pwd" in the program's section of
// "haslo-programu.ini"), never the password, and a check compares hashes in constant time.
#include <QString>

// The file holding the hash.
QString PlikHaslaProgramu();
bool JestHasloProgramu();
// True for the right password (and when no password is set). A value an older version left
// beside the program (scrambled in its ini file) is checked once, moved here as a hash and
// removed from there.
bool SprawdzHasloProgramu(const QString& Haslo);
// An empty text removes the password.
void UstawHasloProgramu(const QString& Haslo);

// The attempts of one verification: three at most.
class TProbyHasla {
public:
    static constexpr int MaksProb = 3;
    // Counts one wrong attempt and gives the message to show for it.
    QString ZlaProba();
    int Proby() const { return proby_; }
    bool Wyczerpane() const { return proby_ >= MaksProb; }
    void Policz() { ++proby_; }

private:
    int proby_ = 0;
};

// The password set during this run (empty at start).
QString& BiezaceHaslo();
