// Runs the fuzz target once on each file given, or on each file of each folder given, without
// libFuzzer: the seed corpus and saved crash inputs become a test of any build.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
// The longest field that the inputs so far made into a long line, in UTF-16 units.
std::size_t fuzz_longest_field();

namespace {

int runOne(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                           std::size_t(bytes.size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int failures = 0;
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(path).isDir()) {
            const QDir folder(path);
            for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
                failures += runOne(folder.filePath(name));
                ++inputs;
            }
        } else {
            failures += runOne(path);
            ++inputs;
        }
    }
    std::printf("%d inputs replayed, longest line %lld characters\n", inputs,
                static_cast<long long>(fuzz_longest_field()));
    // The seeds promise lines of about a million characters; an option layout that reads them
    // wrongly would quietly fuzz short lines only.
    if (fuzz_longest_field() < (std::size_t(1) << 20)) {
        std::fprintf(stderr, "no input built a line of 2^20 characters\n");
        return 1;
    }
    return failures == 0 && inputs > 0 ? 0 : 1;
}
