#pragma once

#include <array>
#include <list>
#include <nlohmann/json.hpp>
#include <string>

namespace CharacterBaker {

using Vec3 = std::array<float, 3>;

// One scene object of a generated prefab, written in the content layer's object form.
// Fields left at their defaults are not written, so the files stay short to read.
class Node {
public:
    explicit Node(std::string name) : _json{{"name", std::move(name)}} {}

    Node& Position(Vec3 p);
    Node& Rotation(Vec3 degrees);
    Node& Scale(Vec3 s);
    Node& Active(bool active);
    Node& Layer(int layer);
    Node& Component(nlohmann::json component);
    Node& Child(Node child);
    // A rigid part: a primitive mesh drawn with one material.
    static Node Piece(std::string name, const std::string& mesh, const std::string& material, Vec3 position,
                      Vec3 scale, Vec3 rotation = {0, 0, 0});

    std::string Name() const { return _json.value("name", ""); }
    // The node's own fields (name, transform, components), without its children.
    const nlohmann::json& Fields() const { return _json; }
    const std::list<Node>& Children() const { return _children; }

    // The descendant at this slash-separated path of names, or null.
    Node* Find(const std::string& path);
    nlohmann::json Json() const;

private:
    nlohmann::json _json;
    std::list<Node> _children; // a list, so a found node stays put while others are added
};

} // namespace CharacterBaker
