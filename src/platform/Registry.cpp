#include "platform/Registry.h"

#include "platform/FileLocks.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace platform {
namespace {

QString fold(const QString& s) { return s.toCaseFolded(); }

bool isUnder(const QString& foldedPath, const QString& foldedKey)
{
    return foldedPath.size() > foldedKey.size() && foldedPath.startsWith(foldedKey)
        && foldedPath.at(foldedKey.size()) == QLatin1Char('\\');
}

// The file's identity and last change, taken at every read: its bytes, not a text.
QByteArray fileStamp(const QString& fileName)
{
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
        return QByteArray();
    const qint64 stamp[] = {qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
    return QByteArray(reinterpret_cast<const char*>(stamp), sizeof stamp);
}

const char* typeName(Registry::Type t)
{
    switch (t) {
    case Registry::Type::Integer: return "dword";
    case Registry::Type::Binary: return "binary";
    default: return "sz";
    }
}

// The folded form of a key as callers spell it: the same few keys are read hundreds of times
// at start, each once split, trimmed and folded.
QString foldedKey(const QString& key)
{
    thread_local QHash<QString, QString> known;
    auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    if (known.size() > 4096)
        known.clear();
    const QString folded = fold(Registry::normalizeKey(key));
    known.insert(key, folded);
    return folded;
}

} // namespace

Registry& Registry::currentUser()
{
    // The store follows the config folder as it is now (a test, or a program that moves its
    // data root, changes it); a store once handed out stays alive, as callers keep references,
    // to the process's very end: stores closed by exit handlers still write their settings.
    static auto* lock = new QMutex;
    static auto* stores = new std::map<QString, std::unique_ptr<Registry>>;
    const QString fileName = Folders::configFolder() + QStringLiteral("/registry.json");
    QMutexLocker guard(lock);
    std::unique_ptr<Registry>& r = (*stores)[fileName];
    if (!r)
        r = std::make_unique<Registry>(fileName);
    return *r;
}

Registry::Registry(QString fileName) : fileName_(std::move(fileName)) {}

QString Registry::normalizeKey(const QString& key)
{
    QString k = key;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QStringList parts = k.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QStringList clean;
    for (const QString& p : parts) {
        const QString t = p.trimmed();
        if (!t.isEmpty())
            clean << t;
    }
    return clean.join(QLatin1Char('\\'));
}

bool Registry::load(Tree& tree) const
{
    tree.clear();
    QFile f(fileName_);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        lastError_ = QStringLiteral("Nie można odczytać pliku ustawień %1").arg(fileName_);
        return false;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        lastError_ = QStringLiteral("Plik ustawień %1 jest uszkodzony").arg(fileName_);
        return false;
    }
    const QJsonArray keys = doc.object().value(QStringLiteral("keys")).toArray();
    for (const QJsonValue& kv : keys) {
        const QJsonObject ko = kv.toObject();
        Key key;
        key.path = ko.value(QStringLiteral("path")).toString();
        const QJsonArray vals = ko.value(QStringLiteral("values")).toArray();
        for (const QJsonValue& vv : vals) {
            const QJsonObject vo = vv.toObject();
            Entry e;
            e.name = vo.value(QStringLiteral("name")).toString();
            const QString type = vo.value(QStringLiteral("type")).toString();
            const QJsonValue data = vo.value(QStringLiteral("data"));
            if (type == QLatin1String("dword"))
                e.value = Value::ofInteger(qint32(data.toInteger()));
            else if (type == QLatin1String("binary"))
                e.value = Value::ofBinary(QByteArray::fromBase64(data.toString().toLatin1()));
            else
                e.value = Value::ofString(data.toString());
            key.values.insert(fold(e.name), e);
        }
        tree.insert(fold(key.path), key);
    }
    return true;
}

bool Registry::save(const Tree& tree)
{
    QJsonArray keys;
    for (const Key& k : tree) {
        QJsonArray vals;
        for (const Entry& e : k.values) {
            QJsonObject vo;
            vo.insert(QStringLiteral("name"), e.name);
            vo.insert(QStringLiteral("type"), QLatin1String(typeName(e.value.type)));
            switch (e.value.type) {
            case Type::Integer: vo.insert(QStringLiteral("data"), e.value.integer); break;
            case Type::Binary: vo.insert(QStringLiteral("data"), QString::fromLatin1(e.value.binary.toBase64())); break;
            default: vo.insert(QStringLiteral("data"), e.value.text); break;
            }
            vals.append(vo);
        }
        QJsonObject ko;
        ko.insert(QStringLiteral("path"), k.path);
        ko.insert(QStringLiteral("values"), vals);
        keys.append(ko);
    }
    QJsonObject root;
    root.insert(QStringLiteral("keys"), keys);

    QSaveFile f(fileName_);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) {
        lastError_ = QStringLiteral("Nie można zapisać pliku ustawień %1").arg(fileName_);
        return false;
    }
    // A short write (a full disk, a file-size limit) must not be committed as the new store.
    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    if (f.write(json) != json.size() || !f.flush()) {
        f.cancelWriting();
        lastError_ = QStringLiteral("Nie można zapisać pliku ustawień %1").arg(fileName_);
        return false;
    }
    if (!f.commit()) {
        lastError_ = QStringLiteral("Nie można zapisać pliku ustawień %1").arg(fileName_);
        return false;
    }
    return true;
}

bool Registry::refresh() const
{
    const QByteArray st = fileStamp(fileName_);
    if (!st.isEmpty() && st == stamp_)
        return true;
    Tree t;
    if (!load(t))
        return false;
    // another process changed the file: this process's unwritten changes still hold here
    for (const Change& c : pending_)
        c(t);
    tree_ = t;
    stamp_ = st;
    return true;
}

bool Registry::writeChanges(const std::vector<Change>& changes)
{
    QDir().mkpath(QFileInfo(fileName_).absolutePath());
    FileLock lock(fileName_ + QStringLiteral(".lock"));
    if (!lock.lock(FileLock::Mode::Exclusive, true)) {
        lastError_ = QStringLiteral("Nie można zablokować pliku ustawień %1").arg(fileName_);
        return false;
    }
    Tree t;
    if (!load(t))
        return false;
    bool changed = false;
    for (const Change& c : changes)
        changed = c(t) || changed;
    if (changed && !save(t))
        return false;
    tree_ = t;
    stamp_ = fileStamp(fileName_);
    return true;
}

bool Registry::modify(Change change, bool* changed)
{
    if (batchDepth_ > 0) {
        refresh();
        const bool did = change(tree_);
        if (did)
            pending_.push_back(std::move(change));
        if (changed)
            *changed = did;
        return true;
    }
    // The answer is the change's own under the lock: it runs once, on the file's content.
    bool did = false;
    const bool ok = writeChanges({[&](Tree& t) { return did = change(t); }});
    if (changed)
        *changed = did;
    return ok;
}

bool Registry::endBatch()
{
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return true;
    const std::vector<Change> changes = std::exchange(pending_, {});
    if (changes.empty())
        return true;
    if (writeChanges(changes))
        return true;
    // what could not be written is not pretended to be stored: the next read takes the file
    stamp_.clear();
    return false;
}

Registry::Batch::Batch(Registry& registry) : registry_(&registry) { ++registry_->batchDepth_; }

Registry::Batch::~Batch() { commit(); }

bool Registry::Batch::commit()
{
    if (!open_)
        return true;
    open_ = false;
    return registry_->endBatch();
}

bool Registry::keyExists(const QString& key) const
{
    refresh();
    const QString fk = foldedKey(key);
    if (tree_.contains(fk))
        return true;
    for (auto it = tree_.constBegin(); it != tree_.constEnd(); ++it)
        if (isUnder(it.key(), fk))
            return true;
    return false;
}

bool Registry::createKey(const QString& key)
{
    const QString path = normalizeKey(key);
    if (path.isEmpty())
        return false;
    return modify([path](Tree& t) {
        const QString fk = fold(path);
        if (t.contains(fk))
            return false;
        Key k;
        k.path = path;
        t.insert(fk, k);
        return true;
    });
}

bool Registry::deleteKey(const QString& key)
{
    const QString fk = foldedKey(key);
    if (fk.isEmpty())
        return false;
    bool found = false;
    const bool ok = modify([fk](Tree& t) {
        bool erased = false;
        for (auto it = t.begin(); it != t.end();) {
            if (it.key() == fk || isUnder(it.key(), fk)) {
                it = t.erase(it);
                erased = true;
            } else {
                ++it;
            }
        }
        return erased;
    }, &found);
    return ok && found;
}

QStringList Registry::subKeyNames(const QString& key) const
{
    refresh();
    const QString fk = foldedKey(key);
    QStringList names;
    QHash<QString, bool> seen;
    for (auto it = tree_.constBegin(); it != tree_.constEnd(); ++it) {
        if (!fk.isEmpty() && !isUnder(it.key(), fk))
            continue;
        const int from = fk.isEmpty() ? 0 : fk.size() + 1;
        const QString rest = it.value().path.mid(from);
        const QString child = rest.section(QLatin1Char('\\'), 0, 0);
        if (!child.isEmpty() && !seen.contains(fold(child))) {
            seen.insert(fold(child), true);
            names << child;
        }
    }
    return names;
}

QStringList Registry::valueNames(const QString& key) const
{
    refresh();
    QStringList names;
    auto it = tree_.constFind(foldedKey(key));
    if (it != tree_.constEnd())
        for (const Entry& e : it->values)
            names << e.name;
    return names;
}

bool Registry::valueExists(const QString& key, const QString& name) const
{
    return read(key, name).has_value();
}

std::optional<Registry::Value> Registry::read(const QString& key, const QString& name) const
{
    refresh();
    auto it = tree_.constFind(foldedKey(key));
    if (it == tree_.constEnd())
        return std::nullopt;
    auto v = it->values.constFind(fold(name));
    if (v == it->values.constEnd())
        return std::nullopt;
    return v->value;
}

bool Registry::write(const QString& key, const QString& name, const Value& value)
{
    const QString path = normalizeKey(key);
    if (path.isEmpty())
        return false;
    // A value the current file already holds is not written again: no lock, no rewrite.
    if (refresh()) {
        auto it = tree_.constFind(fold(path));
        if (it != tree_.constEnd()) {
            auto v = it->values.constFind(fold(name));
            if (v != it->values.constEnd() && v->value == value)
                return true;
        }
    }
    return modify([path, name, value](Tree& t) {
        const QString fk = fold(path);
        auto it = t.find(fk);
        if (it == t.end()) {
            Key k;
            k.path = path;
            it = t.insert(fk, k);
        }
        auto v = it->values.find(fold(name));
        if (v != it->values.end() && v->value == value)
            return false;
        it->values.insert(fold(name), Entry{v != it->values.end() ? v->name : name, value});
        return true;
    });
}

std::optional<QHash<QString, Registry::Value>> Registry::readKey(const QString& key) const
{
    refresh();
    auto it = tree_.constFind(foldedKey(key));
    if (it == tree_.constEnd())
        return std::nullopt;
    QHash<QString, Value> values;
    for (auto v = it->values.constBegin(); v != it->values.constEnd(); ++v)
        values.insert(v.key(), v->value);
    return values;
}

bool Registry::writeValues(const QString& key, const QList<QPair<QString, Value>>& values, bool onlyIfMissing)
{
    const QString path = normalizeKey(key);
    if (path.isEmpty())
        return false;
    // Defaults of a key the current file has already are settled without the lock; the check
    // under the lock below still decides when the key is missing here.
    if (onlyIfMissing && refresh() && tree_.contains(fold(path)))
        return true;
    return modify([path, values, onlyIfMissing](Tree& t) {
        const QString fk = fold(path);
        auto it = t.find(fk);
        if (it != t.end() && onlyIfMissing)
            return false;
        bool changed = it == t.end();
        if (changed) {
            Key k;
            k.path = path;
            it = t.insert(fk, k);
        }
        for (const auto& [name, value] : values) {
            auto v = it->values.find(fold(name));
            if (v != it->values.end() && v->value == value)
                continue;
            it->values.insert(fold(name), Entry{v != it->values.end() ? v->name : name, value});
            changed = true;
        }
        return changed;
    });
}

bool Registry::deleteValue(const QString& key, const QString& name)
{
    const QString fk = foldedKey(key);
    bool found = false;
    const bool ok = modify([fk, name](Tree& t) {
        auto it = t.find(fk);
        return it != t.end() && it->values.remove(fold(name)) > 0;
    }, &found);
    return ok && found;
}

} // namespace platform
