#pragma once
// A JSON object or array written in the order its members are added: the object dumps keep
// the order of the published properties. Emitted pretty-printed with CR LF line ends.
#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TChilkatJsonNode {
public:
    enum Kind { jnObject, jnArray, jnString, jnNumber, jnBool, jnNull };

    static std::unique_ptr<TChilkatJsonNode> NewObject();
    static std::unique_ptr<TChilkatJsonNode> NewArray();

    Kind Type() const { return kind_; }
    int Size() const { return int(items_.size()); }
    QString NameAt(int i) const { return items_[size_t(i)].first; }
    const TChilkatJsonNode& At(int i) const { return *items_[size_t(i)].second; }
    // The member of that name; nullptr when none.
    const TChilkatJsonNode* Member(const QString& name) const;
    // A scalar's text: strings as they are, numbers as written.
    QString Text() const { return text_; }

    // Members of an object (Name ignored for arrays).
    void AddString(const QString& Name, const QString& Value);
    // Value is the number's text as it must appear ("12.50").
    void AddNumberText(const QString& Name, const QString& Value);
    void AddInt(const QString& Name, qint64 Value);
    void AddBool(const QString& Name, bool Value);
    void AddNode(const QString& Name, std::unique_ptr<TChilkatJsonNode> Node);

    QString Emit() const;

private:
    explicit TChilkatJsonNode(Kind k) : kind_(k) {}
    void add(const QString& name, std::unique_ptr<TChilkatJsonNode> n);
    void emit(QString& out, int level) const;

    Kind kind_;
    QString text_;
    std::vector<std::pair<QString, std::unique_ptr<TChilkatJsonNode>>> items_;
};

QString JsonQuoted(const QString& Text);
