#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QSysInfo>

#include <cstring>
#include <type_traits>

// The compact forms the build writes beside data files (the catalogue's
// records, the string tables): little-endian numbers, and texts as a 32-bit
// byte length (0xFFFFFFFF for a null text) followed by UTF-16LE, the layout a
// little-endian QDataStream writes.
namespace qv {

// The bytes of a file the build made: those of the resource itself when it is built into
// the program uncompressed (they stay for the run, so texts may point into
// them), else a copy read from the file. False when neither can be read.
bool builtFileBytes(const QString& path, QByteArray* bytes, bool* inPlace);

// Hands the pages of the program's read-only data (where the built files
// lie, when any was used in place) back to the kernel. Nothing moves: the
// next read of any of it brings its page back from the program file. A
// catalogue load reads every set, string table and picture it carries once;
// afterwards only the rows on screen and the chosen card read theirs again,
// so a start need not keep the megabytes it has finished with.
void releaseCarriedPages();

// Reads the values straight from the bytes: a stream over a buffer costs a
// device read per value, and a catalogue load reads some forty thousand.
// Any read past the end marks the reader failed.
class CompactReader {
public:
    // In place: the bytes stay unchanged for the run (a resource built into
    // the program), so texts may point into them instead of being copied.
    CompactReader(const QByteArray& bytes, bool inPlace)
        : m_at(bytes.constData()), m_end(bytes.constData() + bytes.size()), m_inPlace(inPlace)
    {
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_end; }

    template <typename T>
    T number()
    {
        static_assert(std::is_integral_v<T>);
        T value = 0;
        if (!take(sizeof(T)))
            return value;
        // Little-endian, as written.
        std::make_unsigned_t<T> bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            bits |= std::make_unsigned_t<T>(uchar(m_last[i])) << (8 * i);
        value = T(bits);
        return value;
    }

    QString string()
    {
        const quint32 bytes = number<quint32>();
        if (bytes == 0xFFFFFFFFu || !m_ok)
            return QString();             // a null text
        if (bytes % 2 || !take(bytes)) {
            m_ok = false;
            return QString();
        }
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            if (m_inPlace && bytes > 0 && reinterpret_cast<quintptr>(m_last) % alignof(QChar) == 0)
                return QString::fromRawData(reinterpret_cast<const QChar*>(m_last), qsizetype(bytes / 2));
        }
        QString text(qsizetype(bytes / 2), Qt::Uninitialized);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(text.data(), m_last, bytes);
        } else {
            for (quint32 i = 0; i < bytes / 2; ++i)
                text[i] = QChar(char16_t(uchar(m_last[2 * i]) | (uchar(m_last[2 * i + 1]) << 8)));
        }
        return text;
    }

    QStringList strings()
    {
        QStringList out;
        const quint32 count = number<quint32>();
        for (quint32 i = 0; i < count && m_ok; ++i)
            out.append(string());
        return out;
    }

    QList<int> integers()
    {
        QList<int> out;
        const quint32 count = number<quint32>();
        if (!m_ok || count > quint32(m_end - m_at) / 4) {
            m_ok = false;
            return out;
        }
        out.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            out.append(number<qint32>());
        return out;
    }

private:
    bool take(size_t bytes)
    {
        if (!m_ok || size_t(m_end - m_at) < bytes) {
            m_ok = false;
            return false;
        }
        m_last = m_at;
        m_at += bytes;
        return true;
    }

    const char* m_at;
    const char* m_end;
    const char* m_last = nullptr;
    bool m_inPlace = false;
    bool m_ok = true;
};

} // namespace qv
