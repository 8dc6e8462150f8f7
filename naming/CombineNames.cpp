#include "CombineNames.h"

#include <cstring>

namespace {

// Short entries (one character is the common case) are copied in place: a
// library call per one-character entry would cost more than the copy itself.
QChar *append(QChar *out, const QString &text)
{
    const qsizetype size = text.size();
    const QChar *source = text.constData();
    if (size <= 4) {
        switch (size) {
        case 4: out[3] = source[3]; [[fallthrough]];
        case 3: out[2] = source[2]; [[fallthrough]];
        case 2: out[1] = source[1]; [[fallthrough]];
        case 1: out[0] = source[0]; [[fallthrough]];
        default: break;
        }
    } else {
        std::memcpy(static_cast<void *>(out), source, size_t(size) * sizeof(QChar));
    }
    return out + size;
}

} // namespace

QString CombineNames(const NameEntries &entries)
{
    qsizetype entryLengths = 0;
    for (const QString &entry : entries)
        entryLengths += entry.size();
    const qsizetype total = qsizetype(entries.size() * entries.size()) + 18 * entryLengths;

    // One allocation of the final size, then straight copies: this runs on
    // every click and must cost no more than writing its output once.
    QString result(total, Qt::Uninitialized);
    QChar *out = result.data();
    for (const QString &first : entries) {
        for (const QString &second : entries) {
            out = append(out, first);
            out = append(out, second);
            *out++ = u' ';
        }
    }
    Q_ASSERT(out == result.constData() + total);
    return result;
}
