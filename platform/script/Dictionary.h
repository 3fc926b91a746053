/*
 * Scripting.Dictionary as a script object: invoke, enumerate and isCallable take script calls,
 * which a static member table routes to private helpers that add, read, re-key and remove entries.
 * Keys and items are held in two vectors, with a hash from text of the kind keyOf returns to
 * positions.
 */
#pragma once

#include "platform/script/MemberTable.h"

#include <QHash>
#include <vector>

namespace Script {

// "Scripting.Dictionary": keys in insertion order, text keys compared by CompareMode
// (0 binary, 1 text), numbers by value, objects by identity.
class Dictionary : public ScriptObject {
public:
    QString typeName() const override { return QStringLiteral("Dictionary"); }
    Variant invoke(const QString &name, InvokeKind kind, std::span<Variant> args) override;
    bool enumerate(std::vector<Variant> &items) override;
    bool isCallable(const QString &name) const override;

private:
    static const MemberTable<Dictionary> &members();
    QString keyOf(const Variant &key) const;
    qsizetype find(const Variant &key) const;
    void add(const Variant &key, const Variant &value);
    Variant item(const Variant &key);
    void setItem(const Variant &key, const Variant &value);
    void setKey(const Variant &key, const Variant &newKey);
    void remove(const Variant &key);
    void reindex();

    std::vector<Variant> m_keys;
    std::vector<Variant> m_items;
    QHash<QString, qsizetype> m_index;
    // Starts at 0, so text keys are compared binary until the mode is changed.
    qint32 m_compareMode = 0;
};

} // namespace Script
