#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Script {

class ScriptObject;
struct ArrayData;

// The automation variant of the script engines, compact (32 bytes) so that the evaluator can
// keep its frames in one flat stack. Strings are Qt's implicitly shared strings, objects and
// arrays are reference counted; an array is copied on write, which gives it value semantics.
class Variant {
public:
    // Trivially copyable kinds come first, then the kinds that own memory (from String on).
    enum class Type : std::uint8_t {
        Empty, Null, Boolean, Byte, Integer, Long, Single, Double, Currency, Date,
        Ref,   // internal: a ByRef parameter pointing at the caller's variable
        Missing, // internal: an omitted optional argument
        String, Object, Array
    };

    Variant() noexcept : m_type(Type::Empty), m_bits(0) {}
    Variant(bool value) noexcept : m_type(Type::Boolean), m_bits(0) { m_bool = value; }
    Variant(double value) noexcept : m_type(Type::Double), m_double(value) {}
    Variant(qint32 value) noexcept : m_type(Type::Long), m_bits(0) { m_long = value; }
    Variant(const QString &value) : m_type(Type::String) { new (&m_string) QString(value); }
    Variant(QString &&value) noexcept : m_type(Type::String)
    {
        new (&m_string) QString(std::move(value));
    }
    Variant(const char16_t *value) : Variant(QString::fromUtf16(value)) {}
    Variant(std::shared_ptr<ScriptObject> object) : m_type(Type::Object)
    {
        new (&m_object) std::shared_ptr<ScriptObject>(std::move(object));
    }
    Variant(std::shared_ptr<ArrayData> array) : m_type(Type::Array)
    {
        new (&m_array) std::shared_ptr<ArrayData>(std::move(array));
    }

    static Variant null() { Variant v; v.m_type = Type::Null; return v; }
    static Variant missing() { Variant v; v.m_type = Type::Missing; return v; }
    static Variant integer(qint16 value) { Variant v; v.m_type = Type::Integer; v.m_long = value; return v; }
    static Variant byte(quint8 value) { Variant v; v.m_type = Type::Byte; v.m_long = value; return v; }
    static Variant single(float value) { Variant v; v.m_type = Type::Single; v.m_double = value; return v; }
    static Variant currency(double value) { Variant v; v.m_type = Type::Currency; v.m_double = value; return v; }
    static Variant date(double value) { Variant v; v.m_type = Type::Date; v.m_double = value; return v; }
    static Variant nothing() { return Variant(std::shared_ptr<ScriptObject>()); }
    static Variant ref(Variant *target) { Variant v; v.m_type = Type::Ref; v.m_ref = target; return v; }
    // Byte, Integer or Long (not Boolean): the kinds whose payload is longValue().
    bool isWholeNumber() const { return m_type >= Type::Byte && m_type <= Type::Long; }
    bool isIntegerOrLong() const { return m_type == Type::Integer || m_type == Type::Long; }

    Variant(const Variant &other) : m_type(other.m_type)
    {
        if (m_type < Type::String)
            m_bits = other.m_bits;
        else
            copyPayload(other);
    }
    Variant(Variant &&other) noexcept : m_type(other.m_type)
    {
        if (m_type < Type::String)
            m_bits = other.m_bits;
        else
            movePayload(std::move(other));
    }
    Variant &operator=(const Variant &other)
    {
        if (this != &other) {
            if (other.m_type < Type::String && m_type < Type::String) {
                m_type = other.m_type;
                m_bits = other.m_bits;
            } else {
                Variant copy(other);
                swap(copy);
            }
        }
        return *this;
    }
    Variant &operator=(Variant &&other) noexcept
    {
        if (this != &other) {
            if (m_type >= Type::String)
                release();
            m_type = other.m_type;
            if (m_type < Type::String)
                m_bits = other.m_bits;
            else
                movePayload(std::move(other));
        }
        return *this;
    }
    ~Variant()
    {
        if (m_type >= Type::String)
            release();
    }
    void swap(Variant &other) noexcept
    {
        Variant tmp(std::move(other));
        other = std::move(*this);
        *this = std::move(tmp);
    }

    Type type() const { return m_type; }
    bool isEmpty() const { return m_type == Type::Empty; }
    bool isNull() const { return m_type == Type::Null; }
    bool isString() const { return m_type == Type::String; }
    bool isObject() const { return m_type == Type::Object; }
    bool isArray() const { return m_type == Type::Array; }
    bool isMissing() const { return m_type == Type::Missing; }
    // Byte, Integer, Long, Single, Double, Currency, Date, Boolean.
    bool isNumber() const { return m_type >= Type::Boolean && m_type <= Type::Date; }
    bool isIntegral() const { return m_type >= Type::Boolean && m_type <= Type::Long; }

    // Raw payloads: only valid for the matching type.
    bool boolValue() const { return m_bool; }
    qint32 longValue() const { return m_long; }
    double doubleValue() const { return m_double; }
    const QString &stringValue() const { return m_string; }
    QString &stringRef() { return m_string; }
    const std::shared_ptr<ScriptObject> &objectValue() const { return m_object; }
    const std::shared_ptr<ArrayData> &arrayValue() const { return m_array; }

    // The array for writing: copied first when another variable still shares it.
    ArrayData &mutableArray();

    // Follows a ByRef indirection.
    const Variant &deref() const { return m_type == Type::Ref ? *m_ref : *this; }
    Variant &deref() { return m_type == Type::Ref ? *m_ref : *this; }

    void clear()
    {
        if (m_type >= Type::String)
            release();
        m_type = Type::Empty;
    }
    void setLong(qint32 value) { if (m_type >= Type::String) release(); m_type = Type::Long; m_bits = 0; m_long = value; }
    void setDouble(double value) { if (m_type >= Type::String) release(); m_type = Type::Double; m_double = value; }

private:
    void copyPayload(const Variant &other);
    void movePayload(Variant &&other) noexcept;
    void release() noexcept;

    Type m_type;
    union {
        std::uint64_t m_bits;   // the whole payload of the trivially copyable kinds
        bool m_bool;
        qint32 m_long;
        double m_double;
        Variant *m_ref;
        QString m_string;
        std::shared_ptr<ScriptObject> m_object;
        std::shared_ptr<ArrayData> m_array;
    };
};

// A script array: column-major data (the first index runs fastest), lower bounds are 0.
struct ArrayData {
    std::vector<qint32> upper;   // upper bound per dimension
    std::vector<Variant> data;
    bool fixed = false;          // declared with bounds: ReDim refuses it
    qint32 locks = 0;            // For Each over it, which keeps ReDim and Erase away

    static std::shared_ptr<ArrayData> make(std::vector<qint32> bounds, bool fixedSize);
    // The element at the given indexes (9 when out of range).
    Variant &at(const Variant *indexes, std::size_t count);
    // The same for one index, the common case kept short.
    Variant &at(const Variant &index)
    {
        const qint32 i = index.isIntegerOrLong() ? index.longValue() : -1;
        if (upper.size() == 1 && i >= 0 && i <= upper[0])
            return data[static_cast<std::size_t>(i)];
        return at(&index, 1);
    }
};

} // namespace Script
