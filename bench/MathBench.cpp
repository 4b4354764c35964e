/*
 * Times small vector and matrix helpers. The vector cases walk a table of pseudo-random inputs
 * built before timing starts, while the matrix cases multiply one fixed pair. Each result goes to
 * DoNotOptimize, without which the compiler could drop the call.
 */
#include "engine/m3d/GLTMatrix.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"
#include "match/VectorHelper.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

// The helpers the match calls hundreds of times per tick, over a fixed spread of pitch vectors.

namespace {

std::vector<M3DXVector3> PitchVectors()
{
    // The fixed seed repeats the same table on each run. x spans -135168 to 135168, y 0 to 19999
    // and z -86016 to 86016; the offset is subtracted after the cast to signed, which is what
    // yields negatives.
    std::mt19937 gen(2010);
    std::vector<M3DXVector3> v(1024);
    for (M3DXVector3& p : v)
        p = M3DXVector3(static_cast<int32_t>(gen() % 270337) - 135168, static_cast<int32_t>(gen() % 20000),
                        static_cast<int32_t>(gen() % 172033) - 86016);
    return v;
}

void BM_DirFromCoordinate(benchmark::State& state)
{
    std::vector<M3DXVector3> v = PitchVectors();
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index (1024 & 1023 is 0), so it must stay one less than the table's
        // power-of-two size.
        const M3DXVector3& p = v[i++ & 1023];
        benchmark::DoNotOptimize(CVectorHelper::DirFromCoordinate(p.x, p.z));
    }
}
BENCHMARK(BM_DirFromCoordinate);

void BM_DegreeFromCoordinate(benchmark::State& state)
{
    std::vector<M3DXVector3> v = PitchVectors();
    size_t i = 0;
    for (auto _ : state) {
        const M3DXVector3& p = v[i++ & 1023];
        benchmark::DoNotOptimize(CVectorHelper::DegreeFromCoordinate(p.x, p.z));
    }
}
BENCHMARK(BM_DegreeFromCoordinate);

void BM_Distance(benchmark::State& state)
{
    std::vector<M3DXVector3> v = PitchVectors();
    size_t i = 0;
    for (auto _ : state) {
        const M3DXVector3& p = v[i++ & 1023];
        benchmark::DoNotOptimize(CVectorHelper::Distance(p.x, p.z));
    }
}
BENCHMARK(BM_Distance);

void BM_Normalize(benchmark::State& state)
{
    std::vector<M3DXVector3> v = PitchVectors();
    size_t i = 0;
    for (auto _ : state) {
        // A copy, since Normalize changes the vector in place and a reference would feed already
        // normalized inputs back in from the second round on.
        M3DXVector3 p = v[i++ & 1023];
        p.Normalize();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_Normalize);

void BM_M3DXMatrixProduct(benchmark::State& state)
{
    MtxFx44 a, b, out;
    M3DXMatrix_DefRotateY(0x1234, &a);
    M3DXMatrix_Translate(1000, 2000, -3000, &a);
    M3DXMatrix_DefRotateX(0x4321, &b);
    for (auto _ : state) {
        M3DXMatrix_GetProduct(&a, &b, &out);
        benchmark::DoNotOptimize(out);
        // Makes the compiler assume memory is read here, so the product is written out on each
        // iteration.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_M3DXMatrixProduct);

void BM_GLTMatrixProduct(benchmark::State& state)
{
    GLTmatrix a, b;
    a.SetRotate(30 * 65536, 65536, 65536, 0);
    b.SetRotateZ(700);
    for (auto _ : state) {
        GLTmatrix out = a * b;
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_GLTMatrixProduct);

} // namespace
