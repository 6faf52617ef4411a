#pragma once
// Stand-in for the current user's Windows registry: a typed, hierarchical store of keys and
// values kept in one file under the user's config folder. Key paths keep the Windows form
// ("Software\WOX\Tozsamosci") and are matched without regard to case, as are value names.
//
// Every change is a read-modify-write under an exclusive lock on a lock file, written to a
// temporary file and renamed into place: two processes writing different keys lose nothing,
// and a crash leaves the old or the new file, never a torn one. Readers see the latest file.
// Changes made inside a Batch reach the file together, in one such write.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class Registry {
public:
    enum class Type { String, Integer, Binary };

    struct Value {
        Type type = Type::String;
        QString text;
        qint32 integer = 0;
        QByteArray binary;

        static Value ofString(const QString& s) { Value v; v.type = Type::String; v.text = s; return v; }
        static Value ofInteger(qint32 i) { Value v; v.type = Type::Integer; v.integer = i; return v; }
        static Value ofBinary(const QByteArray& b) { Value v; v.type = Type::Binary; v.binary = b; return v; }
        bool operator==(const Value& o) const
        {
            return type == o.type && text == o.text && integer == o.integer && binary == o.binary;
        }
    };

    // The current user's store ("registry.json" in the config folder).
    static Registry& currentUser();

    explicit Registry(QString fileName);

    bool keyExists(const QString& key) const;
    bool createKey(const QString& key);
    bool deleteKey(const QString& key);   // with all its subkeys
    QStringList subKeyNames(const QString& key) const;
    QStringList valueNames(const QString& key) const;

    bool valueExists(const QString& key, const QString& name) const;
    std::optional<Value> read(const QString& key, const QString& name) const;
    // Writing creates the key. False when the store file cannot be written.
    bool write(const QString& key, const QString& name, const Value& value);
    bool deleteValue(const QString& key, const QString& name);

    // Settings that belong together (a numbering series, say) travel as one unit: readKey
    // answers every value of a key from one reading of the store, keyed by the case-folded
    // name (nullopt: no such key); writeValues puts them all in one change, so no other
    // process ever sees some of them without the rest. With onlyIfMissing nothing is written
    // when the key exists already (a first start's defaults never overwrite another's).
    std::optional<QHash<QString, Value>> readKey(const QString& key) const;
    bool writeValues(const QString& key, const QList<QPair<QString, Value>>& values, bool onlyIfMissing = false);

    // Many settings written in one go (a first start's defaults, say) rewrite the file once:
    // while a batch is open this process's changes are kept here (its reads see them) and the
    // outermost batch's end writes them in one change, each applied again to the file's content
    // of that moment, so what another process wrote meanwhile stays.
    class Batch {
    public:
        explicit Batch(Registry& registry = Registry::currentUser());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the batch now; false when the file could not be written (lastError says why),
        // and then the changes of the batch are not kept.
        bool commit();

    private:
        Registry* registry_;
        bool open_ = true;
    };

    const QString& fileName() const { return fileName_; }
    QString lastError() const { return lastError_; }

    static QString normalizeKey(const QString& key);

private:
    struct Entry {
        QString name;
        Value value;
    };
    struct Key {
        QString path;                 // as first written
        QMap<QString, Entry> values;  // by folded name
    };
    using Tree = QMap<QString, Key>;  // by folded path

    // A change of the tree; false when it changed nothing.
    using Change = std::function<bool(Tree&)>;

    bool refresh() const;   // true when the cached tree is the file's current content
    bool load(Tree& tree) const;
    bool save(const Tree& tree);
    // Applies the change now, or at the batch's end; *changed tells whether it changed anything.
    bool modify(Change change, bool* changed = nullptr);
    bool writeChanges(const std::vector<Change>& changes);
    bool endBatch();

    QString fileName_;
    mutable Tree tree_;
    mutable QByteArray stamp_;
    mutable QString lastError_;
    int batchDepth_ = 0;
    std::vector<Change> pending_;   // changes of the open batch, in order
};

} // namespace platform
