/*
 * Keeps a list of content makers that register themselves while static objects are built, orders
 * them so each runs after the makers it needs, and runs them against one ContentContext.
 * runningOrder sorts by name and records each duplicate name, unknown need or round of needs, and
 * on any of these returns nothing. Otherwise runContentMakers narrows the run to the named makers
 * and all they need, skips a maker whose need was not made, and counts failures. The runner sets
 * the context's current-maker name around each make call and reads its error count before and
 * after. Every output goes through a ".part" file that is then renamed into place.
 */
#include "content_registry.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <utility>

#include "shell/data_manifest.h"
#include "shell/reder_archive.h"

namespace mkdata {

namespace {

// A function-local static, so a registrar in another translation unit still finds the vector
// built, whatever order static constructors run in.
std::vector<ContentMakerEntry>& registry() {
    static std::vector<ContentMakerEntry> makers;
    return makers;
}

} // namespace

ContentMakerRegistrar::ContentMakerRegistrar(const char* name, ContentMaker make,
                                             std::initializer_list<std::string_view> needs) {
    // Needs are copied from views into owned strings. Nothing is checked here, so duplicate names
    // and unknown needs show up only in runningOrder.
    registry().push_back({name, make, {needs.begin(), needs.end()}});
}

const std::vector<ContentMakerEntry>& registeredContentMakers() {
    return registry();
}

std::vector<ContentMakerEntry> runningOrder(std::vector<ContentMakerEntry> makers,
                                            std::vector<std::string>& mistakes) {
    // Mistakes are judged by growth from this count, not by emptiness, so the caller's vector may
    // already hold messages.
    const std::size_t mistakesBefore = mistakes.size();
    // Sorting puts equal names next to each other for the check below and lets lower_bound find
    // needs. Being stable, makers of one name keep their registration order.
    std::ranges::stable_sort(makers, {}, &ContentMakerEntry::name);
    // The second test reports each run of equal names once: for a, a, a, i = 1 reports and i = 2
    // is skipped because makers[0] has the same name.
    for (std::size_t i = 1; i < makers.size(); ++i)
        if (makers[i].name == makers[i - 1].name && (i == 1 || makers[i - 2].name != makers[i].name))
            mistakes.push_back("two content makers are called " + makers[i].name);
    // Each maker's needs as indices into the makers, in name order.
    const std::size_t n = makers.size();
    std::vector<std::vector<std::size_t>> needs(n);
    for (std::size_t i = 0; i < n; ++i)
        for (const std::string& need : makers[i].needs) {
            // The wildcard expands to every other index, so the maker waits for all of them. Two
            // makers that both carry it wait on each other and are reported as a round.
            if (need == kEveryOtherMaker) {
                for (std::size_t j = 0; j < n; ++j)
                    if (j != i) needs[i].push_back(j);
                continue;
            }
            // A need naming the maker itself is accepted here and later shows up as a round of
            // one.
            const auto found = std::ranges::lower_bound(makers, need, {}, &ContentMakerEntry::name);
            if (found == makers.end() || found->name != need)
                mistakes.push_back(makers[i].name + " needs " + need + ", but no content maker is called so");
            else
                needs[i].push_back(static_cast<std::size_t>(found - makers.begin()));
        }
    // Duplicate names never reach the ordering, where a looked-up index would point only at the
    // first of them.
    if (mistakes.size() != mistakesBefore) return {};

    // Over and over, the first maker by name whose needs have all run.
    std::vector<ContentMakerEntry> order;
    std::vector<bool> done(n, false);
    auto ready = [&](std::size_t i) {
        return std::ranges::all_of(needs[i], [&](std::size_t j) { return bool(done[j]); });
    };
    // Each pass rescans from index 0 and takes the first ready maker by name, so the order is the
    // same on every run. Example: a needs c, while b and c need nothing. Pass one skips a and
    // takes b, pass two takes c, pass three takes a, giving b, c, a.
    while (order.size() < n) {
        std::size_t next = 0;
        while (next < n && (done[next] || !ready(next)))
            ++next;
        // No unfinished maker is ready, so each one left has a need that is also left.
        if (next == n) break;
        done[next] = true;
        order.push_back(makers[next]);
    }
    if (order.size() == n) return order;
    // Every maker left waits on another one left: from the first, each one's first need left leads
    // round to a maker met before, and the makers from there on need each other round.
    std::vector<std::size_t> path;
    std::size_t at = 0;
    while (done[at])
        ++at;
    // Following each maker's first unfinished need must revisit a maker within n steps, and the
    // round is the path from that maker's first visit. Example: a needs b, b needs c, c needs b.
    // The path is a, b, c, then at = b, and the message reads "b needs c, c needs b".
    while (std::ranges::find(path, at) == path.end()) {
        path.push_back(at);
        // This cannot reach the end: a maker left undone was never ready, so at least one of its
        // needs is undone.
        at = *std::ranges::find_if(needs[at], [&](std::size_t j) { return !done[j]; });
    }
    std::string round;
    for (auto i = std::ranges::find(path, at); i != path.end(); ++i)
        round += makers[*i].name + " needs " + makers[i + 1 == path.end() ? at : *(i + 1)].name + ", ";
    round.resize(round.size() - 2);
    mistakes.push_back("content makers need each other round: " + round);
    return {};
}

int runContentMakers(ContentContext& ctx, std::span<const ContentMakerEntry> makers,
                     const std::vector<std::string>& only) {
    std::vector<std::string> mistakes;
    // The order is worked out over every given maker even when only some are asked for, so a
    // mistake anywhere stops every run.
    const auto order = runningOrder({makers.begin(), makers.end()}, mistakes);
    ctx.setCurrentMaker({});
    for (const std::string& mistake : mistakes)
        ctx.fail(mistake);
    if (!mistakes.empty()) return static_cast<int>(mistakes.size());

    auto byName = [&](std::string_view name) {
        return std::ranges::find(order, name, &ContentMakerEntry::name);
    };
    // The makers to run: all, or those named and the makers they need, and theirs in turn.
    int failed = 0;
    // All true when no names are given; otherwise all false until the named makers and their needs
    // are marked.
    std::vector<bool> runs(order.size(), only.empty());
    for (const auto& name : only) {
        // An unknown name counts as a failure, but the names that do match still run.
        if (byName(name) == order.end()) {
            ctx.fail("no content maker is called " + name);
            ++failed;
        } else {
            runs[static_cast<std::size_t>(byName(name) - order.begin())] = true;
        }
    }
    // Needs come before their makers in the order, so one pass from the end gathers them all.
    for (std::size_t i = order.size(); i-- > 0;) {
        if (!runs[i]) continue;
        // Example: order x, y, z, where z needs y and y needs x, with only {"z"}. At i = 2, y is
        // marked; at i = 1, x is marked. A chain of any length is covered in one pass.
        for (const std::string& need : order[i].needs)
            for (std::size_t j = 0; j < i; ++j)
                if (need == kEveryOtherMaker || order[j].name == need) runs[j] = true;
    }

    std::vector<std::string> notMade; // failed, or not run for a need that was not made
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!runs[i]) continue;
        const ContentMakerEntry& maker = order[i];
        ctx.setCurrentMaker(maker.name);
        // A maker is skipped when any of its needs is in notMade; the wildcard matches any entry.
        // The skipped maker joins notMade so its own dependents skip too, but it adds nothing to
        // failed or to the error count.
        const auto unmade = std::ranges::find_if(notMade, [&](const std::string& name) {
            return std::ranges::any_of(maker.needs, [&](const std::string& need) {
                return need == kEveryOtherMaker || need == name;
            });
        });
        if (unmade != notMade.end()) {
            std::fprintf(stderr, "mkdata: %s: not run, for %s was not made\n", maker.name.c_str(),
                         unmade->c_str());
            notMade.push_back(maker.name);
            continue;
        }
        // A maker fails by returning false, or by calling ctx.fail during its run even if it then
        // returns true.
        int errorsBefore = ctx.errorCount();
        bool ok = maker.make(ctx);
        if (!ok || ctx.errorCount() != errorsBefore) {
            // A maker that returned false without saying why still gets a line on stderr, which
            // also raises the error count.
            if (ctx.errorCount() == errorsBefore) ctx.fail("failed");
            ++failed;
            notMade.push_back(maker.name);
        }
    }
    ctx.setCurrentMaker({});
    return failed;
}

int runContentMakers(ContentContext& ctx, const std::vector<std::string>& only) {
    return runContentMakers(ctx, registeredContentMakers(), only);
}

namespace {

// A makers' path found by listing a folder of the sources starts with the sources' own folder, and
// the context reads a relative path as one under that folder: it is held absolute, so that a run
// given a relative one does not look in content/content/.
std::filesystem::path absoluteSources(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    return ec ? dir : absolute;
}

} // namespace

// gameDir_ reads outputDir_, which works because outputDir_ is declared, and so built, first. The
// output folder itself is not made absolute.
ContentContext::ContentContext(std::filesystem::path contentDir, std::filesystem::path outputDir)
    : contentDir_(absoluteSources(contentDir)), outputDir_(std::move(outputDir)),
      gameDir_(outputDir_ / "game") {}

bool ContentContext::fail(std::string_view message) {
    ++errors_;
    // The view is printed with an explicit length because it need not end in a null.
    if (currentMaker_.empty())
        std::fprintf(stderr, "mkdata: %.*s\n", static_cast<int>(message.size()), message.data());
    else
        std::fprintf(stderr, "mkdata: %s: %.*s\n", currentMaker_.c_str(), static_cast<int>(message.size()),
                     message.data());
    return false;
}

void ContentContext::note(std::string_view message) const {
    if (!verbose_) return;
    // Goes to standard output, apart from errors on stderr. With no current maker, the line starts
    // with ": ".
    std::printf("%s: %.*s\n", currentMaker_.c_str(), static_cast<int>(message.size()), message.data());
}

bool ContentContext::readSource(const std::filesystem::path& path, Bytes& out) {
    // Relative paths resolve under the absolute sources folder, so the working folder does not
    // matter.
    const std::filesystem::path full = path.is_absolute() ? path : contentDir_ / path;
    std::ifstream in(full, std::ios::binary);
    if (!in) return fail("cannot open source " + full.string());
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot read source " + full.string());
    return true;
}

bool ContentContext::writeDataManifest() {
    std::string text;
    std::string error;
    // Passing the icons folder as left out keeps every icon file out of the manifest.
    const std::string_view leftOut[] = {kDesktopIconFolder};
    if (!makeDataManifest(outputDir_, text, error, leftOut)) return fail("the manifest: " + error);
    return writeFile(outputDir_ / kDataManifestName,
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool ContentContext::writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    // A bare file name has no parent: no folder is made, and the file lands in the working folder.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return fail("cannot make " + path.parent_path().string() + ": " + ec.message());
    }
    std::filesystem::path temp = path;
    // For game/PAL.KTQ the temporary file is game/PAL.KTQ.part, in the same folder, so the rename
    // stays on one file system.
    temp += ".part";
    {
        // The stream lives in this block so it is closed before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        // Flushing first lets a write error show in the stream's state before it is checked.
        if (out) out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return fail("cannot write " + temp.string());
        }
    }
    // std::filesystem::rename replaces an existing file at path, so a rerun overwrites the earlier
    // output.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return fail("cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message());
    }
    return true;
}

bool ContentContext::writeGameFile(std::string_view name, std::span<const std::uint8_t> bytes) {
    return writeFile(gameDir_ / std::filesystem::path(name), bytes);
}

bool ContentContext::writeRederContainer(const std::filesystem::path& path, std::span<const Bytes> entries) {
    Bytes file;
    // An encoding error stops before anything is written, and the message names the target path.
    RederError error = encodeRederArchive(entries, file);
    if (error != RederError::None) return fail(path.string() + ": " + rederErrorText(error));
    return writeFile(path, file);
}

} // namespace mkdata
