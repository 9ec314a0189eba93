/*
 * Reads binary STL files into one list of triangles and writes that list back as a single file.
 * Each append maps the points of one file through its own transform and adds them behind those
 * already held, so several appends followed by one write merge several parts. The normals and
 * attribute bytes of the source are dropped; write works out new normals from the mapped points.
 */
#include "StlMesh.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace creo::detail {

namespace {

constexpr std::size_t kHeader = 80;
constexpr std::size_t kRecord = 50;  // normal, three points (floats), attribute count

Vector3 mapPoint(const Vector3& p, const Matrix4& m) {
    Vector3 out{};
    for (int c = 0; c < 3; ++c)
        out[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
    return out;
}

float readFloat(const char* at) {
    float value = 0;
    // Copied as bytes because records of 50 bytes leave the floats at addresses that need not be
    // aligned.
    std::memcpy(&value, at, sizeof value);
    return value;
}

void putFloat(std::string& out, double value) {
    const float f = static_cast<float>(value);
    char bytes[sizeof f];
    std::memcpy(bytes, &f, sizeof f);
    out.append(bytes, sizeof f);
}

}  // namespace

bool StlMesh::append(const std::string& path, const Matrix4& transform) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.size() < kHeader + 4)
        return false;
    std::uint32_t count = 0;
    std::memcpy(&count, data.data() + kHeader, sizeof count);
    // The size must match the count exactly, so a file cut short or with bytes left over is
    // refused before any triangle is added. Two triangles need 80 + 4 + 2 * 50 = 184 bytes.
    if (data.size() != kHeader + 4 + std::size_t(count) * kRecord)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const char* record = data.data() + kHeader + 4 + std::size_t(i) * kRecord;
        Triangle triangle{};
        for (int v = 0; v < 3; ++v) {
            // The first 12 bytes of a record hold the stored normal and are skipped; the points
            // start at 12, 24 and 36.
            const char* at = record + 12 + v * 12;
            Vector3 p{readFloat(at), readFloat(at + 4), readFloat(at + 8)};
            triangle[v] = mapPoint(p, transform);
        }
        triangles_.push_back(triangle);
    }
    return true;
}

bool StlMesh::write(const std::string& path) const {
    std::string out(kHeader, '\0');
    const char title[] = "binary STL written by the session";
    std::memcpy(&out[0], title, sizeof title - 1);
    const std::uint32_t count = static_cast<std::uint32_t>(triangles_.size());
    char countBytes[sizeof count];
    std::memcpy(countBytes, &count, sizeof count);
    out.append(countBytes, sizeof count);
    for (const Triangle& t : triangles_) {
        // The normal from the winding, as the points now lie.
        Vector3 u{}, v{}, n{};
        for (int c = 0; c < 3; ++c) {
            u[c] = t[1][c] - t[0][c];
            v[c] = t[2][c] - t[0][c];
        }
        n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle without area has a cross product of length 0 and gets a zero normal instead
        // of a division by zero.
        for (int c = 0; c < 3; ++c)
            putFloat(out, length > 0 ? n[c] / length : 0.0);
        for (const Vector3& p : t)
            for (int c = 0; c < 3; ++c)
                putFloat(out, p[c]);
        out.append(2, '\0');
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so a write error that shows only now still reaches the test
    // below.
    file.close();
    if (!file) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace creo::detail
