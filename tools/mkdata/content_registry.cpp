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

std::vector<ContentMakerEntry>& registry() {
    static std::vector<ContentMakerEntry> makers;
    return makers;
}

} // namespace

ContentMakerRegistrar::ContentMakerRegistrar(const char* name, ContentMaker make, MakerStage stage) {
    registry().push_back({name, make, stage});
}

std::vector<ContentMakerEntry> contentMakers() {
    auto makers = registry();
    std::stable_sort(makers.begin(), makers.end(),
                     [](const ContentMakerEntry& a, const ContentMakerEntry& b) {
                         if (a.stage != b.stage) return a.stage < b.stage;
                         return a.name < b.name;
                     });
    return makers;
}

int runContentMakers(ContentContext& ctx, const std::vector<std::string>& only) {
    int failed = 0;
    auto makers = contentMakers();
    for (const auto& name : only) {
        auto known = std::find_if(makers.begin(), makers.end(),
                                  [&](const ContentMakerEntry& m) { return m.name == name; });
        if (known == makers.end()) {
            ctx.fail("no content maker is called " + name);
            ++failed;
        }
    }
    for (std::size_t i = 0; i < makers.size(); ++i) {
        if (!only.empty() && std::find(only.begin(), only.end(), makers[i].name) == only.end()) continue;
        ctx.setCurrentMaker(makers[i].name);
        // Names are unique across both stages, so that --only names one maker.
        const auto sameName = std::count_if(makers.begin(), makers.end(), [&](const ContentMakerEntry& m) {
            return m.name == makers[i].name;
        });
        if (sameName > 1) {
            ctx.fail("two content makers have this name");
            ++failed;
            continue;
        }
        int errorsBefore = ctx.errorCount();
        bool ok = makers[i].make(ctx);
        if (!ok || ctx.errorCount() != errorsBefore) {
            if (ctx.errorCount() == errorsBefore) ctx.fail("failed");
            ++failed;
        }
    }
    ctx.setCurrentMaker({});
    return failed;
}

ContentContext::ContentContext(std::filesystem::path contentDir, std::filesystem::path outputDir)
    : contentDir_(std::move(contentDir)), outputDir_(std::move(outputDir)), gameDir_(outputDir_ / "game") {}

bool ContentContext::fail(std::string_view message) {
    ++errors_;
    if (currentMaker_.empty())
        std::fprintf(stderr, "mkdata: %.*s\n", static_cast<int>(message.size()), message.data());
    else
        std::fprintf(stderr, "mkdata: %s: %.*s\n", currentMaker_.c_str(), static_cast<int>(message.size()),
                     message.data());
    return false;
}

void ContentContext::note(std::string_view message) const {
    if (!verbose_) return;
    std::printf("%s: %.*s\n", currentMaker_.c_str(), static_cast<int>(message.size()), message.data());
}

bool ContentContext::readSource(const std::filesystem::path& path, Bytes& out) {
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
    const std::string_view leftOut[] = {kDesktopIconFolder};
    if (!makeDataManifest(outputDir_, text, error, leftOut)) return fail("the manifest: " + error);
    return writeFile(outputDir_ / kDataManifestName,
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool ContentContext::writeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return fail("cannot make " + path.parent_path().string() + ": " + ec.message());
    }
    std::filesystem::path temp = path;
    temp += ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (out)
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        if (out) out.flush();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return fail("cannot write " + temp.string());
        }
    }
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
    RederError error = encodeRederArchive(entries, file);
    if (error != RederError::None) return fail(path.string() + ": " + rederErrorText(error));
    return writeFile(path, file);
}

} // namespace mkdata
