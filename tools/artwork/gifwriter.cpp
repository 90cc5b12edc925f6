/*
 * Turns a QImage into a single-frame GIF89a in two steps. quantise flattens the picture onto the
 * matte colour, marks pixels less than half covered as clear, and picks at most 256 colours. It
 * uses the exact colours when they fit; otherwise it runs median cut over a 6-bit-per-channel
 * histogram, refined by k-means. NearestColour then maps each covered pixel to a palette index.
 * writeGif streams the resulting IndexedImage through giflib and returns an error message rather
 * than throwing. When transparency is on, the transparent colour is the last palette entry.
 */
#include "gifwriter.h"

#include <QFile>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <unordered_map>

namespace art {
namespace {

// Channels are plain ints so that differences in distance can go negative before squaring.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Weighted squared distance: the eye is most sensitive to green, least to blue.
inline int distance(const Rgb& a, const Rgb& b)
{
    // Worked weights: a difference of 10 costs 400 in green, 300 in red and 200 in blue. The
    // largest value, 9·255² = 585225, fits in an int.
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// One histogram cell: the colour it stands for and how many pixels have it. Counts come from pixel
// tallies, so each is at least 1.
struct Bin {
    Rgb colour;
    quint64 count = 0;
};

// Median cut over a histogram, then a few rounds of k-means to pull each
// palette entry to the centre of the colours it stands for.
std::vector<Rgb> buildPalette(std::vector<Bin> bins, std::size_t wanted)
{
    // A half-open range [begin, end) of bins. Boxes always partition bins; sorting only rearranges
    // bins inside one box.
    struct Box {
        std::size_t begin, end;
    };
    auto channel = [](const Rgb& c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g : c.b; };
    // Finds the min and max of each channel over the box and reports the widest channel through
    // longest. Ties go to the earlier channel (red, then green, then blue) because only a strictly
    // larger range replaces it.
    auto extent = [&](const Box& box, int& longest) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        quint64 population = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int ch = 0; ch < 3; ++ch) {
                lo[ch] = std::min(lo[ch], channel(bins[i].colour, ch));
                hi[ch] = std::max(hi[ch], channel(bins[i].colour, ch));
            }
            population += bins[i].count;
        }
        longest = 0;
        int range = -1;
        for (int ch = 0; ch < 3; ++ch) {
            if (hi[ch] - lo[ch] > range) {
                range = hi[ch] - lo[ch];
                longest = ch;
            }
        }
        // Square root of the population keeps small but distinct areas
        // (lettering, outlines) from being starved by large gradients.
        return static_cast<double>(range) * std::sqrt(static_cast<double>(population));
    };

    // Starts with one box covering every bin. Each pass splits the highest-scoring box in two, so
    // the count grows by one until it reaches wanted or nothing can be split.
    std::vector<Box> boxes{{0, bins.size()}};
    while (boxes.size() < wanted) {
        double best = 0;
        std::size_t bestBox = boxes.size();
        int bestChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A single bin cannot be split. A box scoring 0 never beats the starting best of 0
            // either, so a box whose bins all share one colour is left alone.
            if (boxes[i].end - boxes[i].begin < 2)
                continue;
            int ch = 0;
            const double score = extent(boxes[i], ch);
            if (score > best) {
                best = score;
                bestBox = i;
                bestChannel = ch;
            }
        }
        // No splittable box is left, so the palette ends up with fewer entries than wanted.
        if (bestBox == boxes.size())
            break;
        Box box = boxes[bestBox];
        // Sorts along the widest channel. The full-colour tiebreak gives a strict order among
        // distinct colours, so the split, and hence the palette, does not depend on how std::sort
        // orders equal keys.
        std::sort(bins.begin() + box.begin, bins.begin() + box.end, [&](const Bin& a, const Bin& b) {
            const int ka = channel(a.colour, bestChannel), kb = channel(b.colour, bestChannel);
            if (ka != kb)
                return ka < kb;
            return std::tie(a.colour.r, a.colour.g, a.colour.b) < std::tie(b.colour.r, b.colour.g, b.colour.b);
        });
        quint64 total = 0;
        for (std::size_t i = box.begin; i < box.end; ++i)
            total += bins[i].count;
        quint64 running = 0;
        // Cuts at the population median. The loop stops before the last bin, so the cut is at most
        // end-1 and both halves are non-empty. Example: counts 5,1,1,1 give a total of 8; after
        // the first bin the running count is 5, and 10 ≥ 8 gives cut = begin+1, splitting into {5}
        // and {1,1,1}.
        std::size_t cut = box.begin + 1;
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            running += bins[i].count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[bestBox] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }

    // Each box's entry is the count-weighted mean of its bins, rounded. n is never zero because
    // boxes are non-empty and each count is at least 1.
    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        double r = 0, g = 0, b = 0, n = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            const double w = static_cast<double>(bins[i].count);
            r += bins[i].colour.r * w;
            g += bins[i].colour.g * w;
            b += bins[i].colour.b * w;
            n += w;
        }
        palette.push_back({int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5)});
    }

    // Each k-means round assigns every bin to its nearest entry (ties go to the lower index), then
    // moves each entry to the weighted mean of its bins. An entry that wins no bins keeps its
    // colour, so the palette size never changes.
    for (int round = 0; round < 4; ++round) {
        std::vector<std::array<double, 4>> sums(palette.size(), {0, 0, 0, 0});
        for (const Bin& bin : bins) {
            std::size_t nearest = 0;
            int best = distance(bin.colour, palette[0]);
            for (std::size_t k = 1; k < palette.size(); ++k) {
                const int d = distance(bin.colour, palette[k]);
                if (d < best) {
                    best = d;
                    nearest = k;
                }
            }
            const double w = static_cast<double>(bin.count);
            sums[nearest][0] += bin.colour.r * w;
            sums[nearest][1] += bin.colour.g * w;
            sums[nearest][2] += bin.colour.b * w;
            sums[nearest][3] += w;
        }
        for (std::size_t k = 0; k < palette.size(); ++k) {
            if (sums[k][3] > 0)
                palette[k] = {int(sums[k][0] / sums[k][3] + 0.5), int(sums[k][1] / sums[k][3] + 0.5),
                              int(sums[k][2] / sums[k][3] + 0.5)};
        }
    }
    return palette;
}

// Memoises the nearest palette index for each exact colour. It keeps a reference to the palette,
// which must outlive it. Ties go to the lowest index, as in buildPalette.
class NearestColour {
public:
    explicit NearestColour(const std::vector<Rgb>& palette) : m_palette(palette) { }
    int operator()(const Rgb& c)
    {
        // Packs the three 8-bit channels into 24 bits. Channels are 0..255 here because they come
        // from qRed/qGreen/qBlue or from blending them.
        const quint32 key = quint32(c.r) << 16 | quint32(c.g) << 8 | quint32(c.b);
        if (auto it = m_cache.find(key); it != m_cache.end())
            return it->second;
        int nearest = 0;
        int best = distance(c, m_palette[0]);
        for (std::size_t k = 1; k < m_palette.size(); ++k) {
            const int d = distance(c, m_palette[k]);
            if (d < best) {
                best = d;
                nearest = int(k);
            }
        }
        m_cache.emplace(key, nearest);
        return nearest;
    }

private:
    const std::vector<Rgb>& m_palette;
    std::unordered_map<quint32, int> m_cache;
};

}  // namespace

IndexedImage quantise(const QImage& source, const GifOptions& options)
{
    // Converting to ARGB32 lets every scanline be read as non-premultiplied QRgb, whatever the
    // source format.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const Rgb matte{options.matte.red(), options.matte.green(), options.matte.blue()};

    std::vector<Rgb> flat(std::size_t(w) * h);
    std::vector<bool> clear(std::size_t(w) * h, false);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb px = line[x];
            const int a = qAlpha(px);
            const std::size_t i = std::size_t(y) * w + x;
            // With a threshold of 128, alpha 127 is cleared and alpha 128 is kept and blended.
            // Cleared pixels get the matte so flat stays fully filled.
            if (options.transparent && a < 128) {
                clear[i] = true;
                flat[i] = matte;
                continue;
            }
            // Alpha-weighted mix with rounding. Example: a=128, c=255, m=0 gives (32640+127)/255 =
            // 128. Without transparency, an alpha-0 pixel becomes exactly the matte.
            auto blend = [a](int c, int m) { return (c * a + m * (255 - a) + 127) / 255; };
            flat[i] = {blend(qRed(px), matte.r), blend(qGreen(px), matte.g), blend(qBlue(px), matte.b)};
        }
    }

    // Reserves one slot for the matte, which is appended as the transparent entry after the
    // palette is built.
    const std::size_t capacity = options.transparent ? 255 : 256;
    IndexedImage out;
    out.width = w;
    out.height = h;
    // Clear pixels take index 0 for now and are overwritten once the transparent index is known.
    out.pixels.assign(std::size_t(w) * h, 0);

    // std::map keeps the keys sorted, so palette order and indices are deterministic. Only covered
    // pixels are counted, so the matte placed under clear pixels claims no palette slot.
    std::map<quint32, quint64> exact;
    for (std::size_t i = 0; i < flat.size(); ++i) {
        if (!clear[i])
            ++exact[quint32(flat[i].r) << 16 | quint32(flat[i].g) << 8 | quint32(flat[i].b)];
    }

    std::vector<Rgb> palette;
    const bool fits = exact.size() <= capacity;
    // Every covered pixel then matches a palette entry exactly, listed in ascending key order.
    if (fits) {
        for (const auto& [key, count] : exact)
            palette.push_back({int(key >> 16 & 0xff), int(key >> 8 & 0xff), int(key & 0xff)});
    } else {
        // Gather the colours into 6-bit bins first: it keeps the palette
        // search quick on large pictures and loses nothing visible.
        std::map<quint32, std::array<quint64, 4>> binned;
        for (const auto& [key, count] : exact) {
            const int r = int(key >> 16 & 0xff), g = int(key >> 8 & 0xff), b = int(key & 0xff);
            // Keeps the top six bits of each channel in an 18-bit key, so colours differing only
            // in their low two bits share a bin. acc holds the count-weighted r, g and b sums plus
            // the count.
            auto& acc = binned[quint32(r >> 2) << 12 | quint32(g >> 2) << 6 | quint32(b >> 2)];
            acc[0] += quint64(r) * count;
            acc[1] += quint64(g) * count;
            acc[2] += quint64(b) * count;
            acc[3] += count;
        }
        std::vector<Bin> bins;
        bins.reserve(binned.size());
        for (const auto& [key, acc] : binned) {
            // Rounded mean, (sum + n/2)/n. acc[3] is at least 1 because every key in exact has a
            // count of at least 1.
            bins.push_back({{int((acc[0] + acc[3] / 2) / acc[3]), int((acc[1] + acc[3] / 2) / acc[3]),
                             int((acc[2] + acc[3] / 2) / acc[3])},
                            acc[3]});
        }
        palette = buildPalette(std::move(bins), capacity);
    }

    // No dithering: the pictures are drawn for this palette (smooth ramps
    // of few hues, flat areas, lettering), and scattered dither dots would
    // show on the pages and the captions.
    NearestColour nearest(palette);
    // Clear pixels are skipped, so they never enter the cache.
    for (std::size_t i = 0; i < flat.size(); ++i)
        out.pixels[i] = clear[i] ? 0 : std::uint8_t(nearest(flat[i]));

    for (const Rgb& c : palette)
        out.palette.push_back(qRgb(c.r, c.g, c.b));
    // The transparent index equals the palette size before the push, at most 255 because the
    // capacity was 255.
    if (options.transparent) {
        out.transparentIndex = int(out.palette.size());
        out.palette.push_back(qRgb(matte.r, matte.g, matte.b));
        for (std::size_t i = 0; i < flat.size(); ++i) {
            if (clear[i])
                out.pixels[i] = std::uint8_t(out.transparentIndex);
        }
    }
    return out;
}

QString writeGif(const QString& path, const IndexedImage& image)
{
    // Also rejects an image with no palette, which quantise gives for a non-transparent picture
    // with no pixels.
    if (image.palette.empty() || image.palette.size() > 256)
        return QStringLiteral("%1: a GIF palette holds 1 to 256 colours").arg(path);

    int error = 0;
    const QByteArray fileName = QFile::encodeName(path);
    // A false test-existence flag lets giflib replace an existing file. A failure code is returned
    // through error because there is no handle yet.
    GifFileType* gif = EGifOpenFileName(fileName.constData(), false, &error);
    if (!gif)
        return QStringLiteral("%1: cannot create: %2").arg(path, QString::fromUtf8(GifErrorString(error)));

    // Reads gif->Error before EGifCloseFile frees the handle. The close result is dropped so that
    // the first failure is the one reported.
    auto fail = [&](const char* step) {
        const int reason = gif->Error;
        int closeError = 0;
        EGifCloseFile(gif, &closeError);
        return QStringLiteral("%1: %2 failed: %3")
            .arg(path, QString::fromLatin1(step), QString::fromUtf8(GifErrorString(reason)));
    };

    // GIF89 is needed for the graphics control extension that carries the transparent index.
    EGifSetGifVersion(gif, true);

    // mapSize is the smallest power of two that holds the palette, at least 2, and bits is its
    // base-2 log. Examples: 256 colours give 256/8, 3 give 4/2, 1 gives 2/1. Unused entries stay
    // black.
    int mapSize = 2, bits = 1;
    while (mapSize < int(image.palette.size())) {
        mapSize *= 2;
        ++bits;
    }
    std::vector<GifColorType> colours(mapSize, GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
        colours[i] = GifColorType{GifByteType(qRed(image.palette[i])), GifByteType(qGreen(image.palette[i])),
                                  GifByteType(qBlue(image.palette[i]))};
    }
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    if (!map)
        return fail("GifMakeMapObject");
    // The screen descriptor keeps its own copy of the colour map.
    const int described = EGifPutScreenDesc(gif, image.width, image.height, bits, 0, map);
    GifFreeMapObject(map);
    if (described == GIF_ERROR)
        return fail("EGifPutScreenDesc");

    // Written before the image descriptor so that it applies to this frame. It is left out when
    // nothing is transparent.
    if (image.transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = image.transparentIndex;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR)
            return fail("EGifPutExtension");
    }

    // A null local map makes the frame use the screen's global map; interlacing is off.
    if (EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_ERROR)
        return fail("EGifPutImageDesc");

    // Each row is copied into a separate mutable buffer because EGifPutLine takes a non-const
    // pixel pointer.
    std::vector<GifPixelType> row(image.width);
    for (int y = 0; y < image.height; ++y) {
        std::copy_n(image.pixels.begin() + std::ptrdiff_t(y) * image.width, image.width, row.begin());
        if (EGifPutLine(gif, row.data(), image.width) == GIF_ERROR)
            return fail("EGifPutLine");
    }

    // Closing flushes the remaining data, so a write error can first appear here.
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        return QStringLiteral("%1: closing failed: %2").arg(path, QString::fromUtf8(GifErrorString(error)));
    return {};
}

}  // namespace art
