// Tearing of a kit cloth: after a step, a link stretched past the tear factor times its rest
// length splits the vertex at one end in two. The faces around that vertex that lie towards the
// link's other end take the new vertex, the rest keep the old one, so the crack opens across
// the stretched link; links follow their faces (a link with faces on both sides is kept on
// both). The new vertex starts where the old one is, with its velocity and the share of its
// mass that its faces carry. Vertices are added only while the receive buffers have room.

#include <algorithm>
#include <utility>
#include <vector>

#include <BulletSoftBody/btSoftBody.h>

#include "Platform/Physics/Cloth.h"

namespace PhysicsKit
{
namespace
{
int IndexOf(const btSoftBody& body, const btSoftBody::Node* node)
{
    return int(node - &body.m_nodes[0]);
}

float FaceArea(const btSoftBody::Face& face)
{
    return 0.5f * float((face.m_n[1]->m_x - face.m_n[0]->m_x).cross(face.m_n[2]->m_x - face.m_n[0]->m_x).length());
}
} // namespace

bool Cloth::SplitNode(int split, int towards)
{
    btSoftBody& body = *m_Body;
    // A node its attachment carries (no mass of its own) stays whole; the link tears at its
    // other end.
    if (body.m_nodes[split].m_im == 0)
        return false;
    const btVector3 at = body.m_nodes[split].m_x;
    btVector3 across = body.m_nodes[towards].m_x - at;
    if (across.length2() < 1e-12f)
        return false;
    across.normalize();
    // The faces around the vertex, by the side of the crack their centre lies on.
    std::vector<int> moving, staying;
    float movingArea = 0, stayingArea = 0;
    for (int f = 0; f < body.m_faces.size(); ++f)
    {
        const btSoftBody::Face& face = body.m_faces[f];
        if (IndexOf(body, face.m_n[0]) != split && IndexOf(body, face.m_n[1]) != split &&
            IndexOf(body, face.m_n[2]) != split)
            continue;
        const btVector3 centre = (face.m_n[0]->m_x + face.m_n[1]->m_x + face.m_n[2]->m_x) / 3;
        const float area = FaceArea(face);
        if ((centre - at).dot(across) > 0)
        {
            moving.push_back(f);
            movingArea += area;
        }
        else
        {
            staying.push_back(f);
            stayingArea += area;
        }
    }
    // Nothing on one side: the vertex has no crack to open.
    if (moving.empty() || staying.empty())
        return false;
    const float mass = body.getMass(split);
    const float share = movingArea + stayingArea > 0 ? movingArea / (movingArea + stayingArea) : 0.5f;
    const btVector3 velocity = body.m_nodes[split].m_v;
    // Appending may move the nodes: from here on they are reached by index.
    body.appendNode(at, std::max(mass * share, 1e-4f));
    const int added = body.m_nodes.size() - 1;
    btSoftBody::Node& fresh = body.m_nodes[added];
    fresh.m_v = velocity;
    fresh.m_q = body.m_nodes[split].m_q;
    fresh.m_n = body.m_nodes[split].m_n;
    fresh.m_material = body.m_nodes[split].m_material;
    body.setMass(split, std::max(mass * (1 - share), 1e-4f));
    for (int f : moving)
    {
        btSoftBody::Face& face = body.m_faces[f];
        for (btSoftBody::Node*& node : face.m_n)
        {
            if (IndexOf(body, node) == split)
                node = &body.m_nodes[added];
        }
    }
    // Links follow their faces; a bending link (no face) follows the side its other end is on.
    auto sideOf = [&](int other) {
        bool inMoving = false, inStaying = false;
        for (int f : moving)
        {
            const btSoftBody::Face& face = body.m_faces[f];
            for (btSoftBody::Node* node : face.m_n)
                inMoving |= IndexOf(body, node) == other;
        }
        for (int f : staying)
        {
            const btSoftBody::Face& face = body.m_faces[f];
            for (btSoftBody::Node* node : face.m_n)
                inStaying |= IndexOf(body, node) == other;
        }
        return std::make_pair(inMoving, inStaying);
    };
    const int links = body.m_links.size();
    for (int l = 0; l < links; ++l)
    {
        int end = -1;
        if (IndexOf(body, body.m_links[l].m_n[0]) == split)
            end = 0;
        else if (IndexOf(body, body.m_links[l].m_n[1]) == split)
            end = 1;
        if (end < 0)
            continue;
        const int other = IndexOf(body, body.m_links[l].m_n[1 - end]);
        auto [inMoving, inStaying] = sideOf(other);
        if (body.m_links[l].m_bbending || (!inMoving && !inStaying))
        {
            inMoving = (body.m_nodes[other].m_x - at).dot(across) > 0;
            inStaying = !inMoving;
        }
        if (inMoving && inStaying)
        {
            body.appendLink(l);
            body.m_links[body.m_links.size() - 1].m_n[end] = &body.m_nodes[added];
        }
        else if (inMoving)
            body.m_links[l].m_n[end] = &body.m_nodes[added];
    }
    m_Parents.push_back(m_Parents[size_t(split)]);
    return true;
}

void Cloth::Tear()
{
    btSoftBody& body = *m_Body;
    const ClothMeshData& data = m_Desc.meshData;
    // Room for new vertices: the receive buffers' (twice the cloth's own without them).
    const int room =
        data.verticesPosBegin ? int(data.maxVertices) : int(2 * m_Mesh->GetVertices().size());
    if (body.m_nodes.size() >= room)
        return;
    // A factor of 1 or less would tear a cloth at rest.
    const float factor = std::max(m_Desc.tearFactor, 1.0f);
    std::vector<std::pair<float, int>> stretched;
    for (int l = 0; l < body.m_links.size(); ++l)
    {
        const btSoftBody::Link& link = body.m_links[l];
        if (link.m_bbending || !(link.m_rl > 0))
            continue;
        const float ratio = float((link.m_n[0]->m_x - link.m_n[1]->m_x).length() / link.m_rl);
        if (ratio > factor)
            stretched.push_back({ratio, l});
    }
    if (stretched.empty())
        return;
    // The most stretched first; each vertex splits at most once a step.
    std::sort(stretched.begin(), stretched.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::pair<int, int>> ends;
    for (const auto& [ratio, l] : stretched)
        ends.push_back({IndexOf(body, body.m_links[l].m_n[0]), IndexOf(body, body.m_links[l].m_n[1])});
    std::vector<bool> split(size_t(body.m_nodes.size()), false);
    bool tore = false;
    for (const auto& [a, b] : ends)
    {
        if (body.m_nodes.size() >= room)
            break;
        if (split[size_t(a)] || split[size_t(b)])
            continue;
        if (SplitNode(a, b) || SplitNode(b, a))
        {
            split[size_t(a)] = split[size_t(b)] = true;
            tore = true;
        }
    }
    if (!tore)
        return;
    m_Torn = true;
    // The library would take the links' stretched lengths as their new rest at its next step
    // after a change of its nodes; they keep the rest they had.
    body.m_bUpdateRtCst = false;
    body.updateLinkConstants();
    body.updateArea();
    body.updateBounds();
}
} // namespace PhysicsKit
