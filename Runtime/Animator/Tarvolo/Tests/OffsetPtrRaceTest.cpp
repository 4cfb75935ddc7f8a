// Built with ThreadSanitizer: four threads walk one shared constant through its links at once, as
// animator jobs read a controller constant. Reading a link must write nothing, so the sanitizer
// sees no race. The graph lives in a plain buffer and the threads are plain POSIX threads: the
// test allocates nothing from the heap (the engine's allocation operators are linked into every
// program and are not built for the sanitizer).

#include <pthread.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "Runtime/Animator/Tarvolo/OffsetPtr.h"

namespace
{
struct Leaf
{
    float value;
};
struct Node
{
    unsigned count;
    OffsetPtr<OffsetPtr<Leaf>> leaves;
};
struct Root
{
    unsigned count;
    OffsetPtr<Node> nodes;
};

Root* g_Root = nullptr;
double g_Sums[4];

double Walk(const Root& root);

void* Reader(void* slot)
{
    double* sum = static_cast<double*>(slot);
    for (int i = 0; i < 2000; ++i)
        *sum = Walk(*g_Root);
    return nullptr;
}

double Walk(const Root& root)
{
    double sum = 0.0;
    for (unsigned n = 0; n < root.count; ++n)
    {
        const Node& node = root.nodes[n];
        for (unsigned l = 0; l < node.count; ++l)
            sum += node.leaves[l]->value;
    }
    return sum;
}
} // namespace

int main()
{
    alignas(16) static unsigned char buffer[1 << 16];
    unsigned char* cursor = buffer;
    auto take = [&](size_t size) {
        void* p = cursor;
        cursor += (size + 15) & ~size_t(15);
        return p;
    };
    Root* root = new (take(sizeof(Root))) Root();
    root->count = 8;
    Node* nodes = static_cast<Node*>(take(sizeof(Node) * 8));
    double expected = 0.0;
    for (unsigned n = 0; n < 8; ++n)
    {
        Node* node = new (nodes + n) Node();
        node->count = 16;
        OffsetPtr<Leaf>* links = static_cast<OffsetPtr<Leaf>*>(take(sizeof(OffsetPtr<Leaf>) * 16));
        for (unsigned l = 0; l < 16; ++l)
        {
            Leaf* leaf = new (take(sizeof(Leaf))) Leaf{float(n * 16 + l)};
            expected += leaf->value;
            new (links + l) OffsetPtr<Leaf>();
            links[l].Set(leaf);
        }
        node->leaves.Set(links);
    }
    root->nodes.Set(nodes);

    g_Root = root;
    pthread_t threads[4];
    for (int t = 0; t < 4; ++t)
        if (pthread_create(&threads[t], nullptr, &Reader, &g_Sums[t]) != 0)
            return 2;
    for (pthread_t thread : threads)
        pthread_join(thread, nullptr);
    for (double sum : g_Sums)
        if (sum != expected)
        {
            std::printf("a reader saw %f, expected %f\n", sum, expected);
            return 1;
        }
    std::printf("four readers walked the constant: %f each\n", expected);
    return 0;
}
