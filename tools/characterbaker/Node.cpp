/*
 * Builds a tree of scene objects and turns it into JSON. Setters write straight into the node's
 * own JSON object and return the node, so calls can be chained; children are kept apart in a list
 * and are merged in only when Json is called.
 */
#include "tools/characterbaker/Node.h"

#include <cmath>

namespace CharacterBaker {

namespace {
// Three decimals: millimetres and tenths of a degree are finer than anything on screen,
// and short numbers keep the generated files diffable.
nlohmann::json Round(Vec3 v) {
    nlohmann::json a = nlohmann::json::array();
    for (float x : v) {
        a.push_back(std::round(x * 1000.0f) / 1000.0f);
    }
    return a;
}
bool IsZero(Vec3 v) {
    return v[0] == 0 && v[1] == 0 && v[2] == 0;
}
} // namespace

Node& Node::Position(Vec3 p) {
    if (!IsZero(p)) {
        _json["position"] = Round(p);
    }
    return *this;
}

Node& Node::Rotation(Vec3 degrees) {
    if (!IsZero(degrees)) {
        _json["rotation"] = Round(degrees);
    }
    return *this;
}

Node& Node::Scale(Vec3 s) {
    if (!(s[0] == 1 && s[1] == 1 && s[2] == 1)) {
        _json["scale"] = Round(s);
    }
    return *this;
}

Node& Node::Active(bool active) {
    if (!active) {
        // Active is the default, so true removes the key and thereby also undoes an earlier false.
        _json["active"] = false;
    } else {
        _json.erase("active");
    }
    return *this;
}

Node& Node::Layer(int layer) {
    _json["layer"] = layer;
    return *this;
}

Node& Node::Component(nlohmann::json component) {
    // The first call finds no "components" entry; push_back turns the null that operator[] creates
    // into an array.
    _json["components"].push_back(std::move(component));
    return *this;
}

Node& Node::Child(Node child) {
    // Takes ownership of the child but returns the parent, so chained calls add siblings.
    _children.push_back(std::move(child));
    return *this;
}

Node Node::Piece(std::string name, const std::string& mesh, const std::string& material, Vec3 position,
                 Vec3 scale, Vec3 rotation) {
    Node n(std::move(name));
    n.Position(position).Rotation(rotation).Scale(scale);
    // The inner braces around material make a one-element array.
    n.Component({{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", {material}}});
    return n;
}

Node* Node::Find(const std::string& path) {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Node& c : _children) {
        // Only the first child with a matching name is followed. "Chest/Hunch" looks for "Chest"
        // here and passes "Hunch" on to it; this node's own name is not part of the path.
        if (c._json["name"] == head) {
            return slash == std::string::npos ? &c : c.Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

nlohmann::json Node::Json() const {
    nlohmann::json j = _json;
    for (const Node& c : _children) {
        // The "children" key appears only when there is a child, and the list order is kept.
        j["children"].push_back(c.Json());
    }
    return j;
}

} // namespace CharacterBaker
