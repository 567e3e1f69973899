/*
 * Turns the text of an effect file into an EffectSource, line by line, and stops at the first
 * error with a path:line message. A line is either one of the known directives, which closes the
 * open code block and changes the source being built, or plain text, which goes to the open block.
 * State and sampler words are turned into numbers through lookup tables as they are read. Checks
 * that need a whole pass or technique wait until the next one opens or the text ends, and
 * references between passes are resolved last, so a pass may reuse one that is defined further
 * down. Parameters and common code must come before the first technique.
 */
#include "platform/gfx/EffectParser.h"

#include "platform/fs.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace platform {
namespace gfx {

namespace {

// One row of the type table: the word used in the effect file, the GLSL type it becomes, and its
// shape. The bytes are those of a single element; Parameter multiplies them by the array count.
struct TypeInfo {
    const char* keyword;
    const char* glsl;
    ParameterClass parameterClass;
    ParameterType type;
    uint32_t rows, columns, bytes;
};

// The texture row has 0 bytes, so the size computed for a texture parameter stays 0 whatever the
// multiplier.
const TypeInfo kTypes[] = {
    {"float", "float", ParameterClass::Scalar, ParameterType::Float, 1, 1, 4},
    {"int", "int", ParameterClass::Scalar, ParameterType::Int, 1, 1, 4},
    {"bool", "bool", ParameterClass::Scalar, ParameterType::Bool, 1, 1, 4},
    {"vec2", "vec2", ParameterClass::Vector, ParameterType::Float, 1, 2, 8},
    {"vec3", "vec3", ParameterClass::Vector, ParameterType::Float, 1, 3, 12},
    {"vec4", "vec4", ParameterClass::Vector, ParameterType::Float, 1, 4, 16},
    {"mat4", "mat4", ParameterClass::MatrixRows, ParameterType::Float, 4, 4, 64},
    {"tex2d", "sampler2D", ParameterClass::Object, ParameterType::Texture, 1, 1, 0},
};

// The keys of this table and the ones below must be lower case, because Lookup lowers the word
// from the file before it searches.
const std::map<std::string, uint32_t> kCompares = {
    {"never", Compare::Never},     {"less", Compare::Less},         {"equal", Compare::Equal},
    {"lessequal", Compare::LessEqual}, {"greater", Compare::Greater}, {"notequal", Compare::NotEqual},
    {"greaterequal", Compare::GreaterEqual}, {"always", Compare::Always}};
const std::map<std::string, uint32_t> kBlends = {
    {"zero", Blend::Zero},           {"one", Blend::One},               {"srccolor", Blend::SrcColor},
    {"invsrccolor", Blend::InvSrcColor}, {"srcalpha", Blend::SrcAlpha}, {"invsrcalpha", Blend::InvSrcAlpha},
    {"destalpha", Blend::DestAlpha}, {"invdestalpha", Blend::InvDestAlpha}, {"destcolor", Blend::DestColor},
    {"invdestcolor", Blend::InvDestColor}, {"srcalphasat", Blend::SrcAlphaSat}};
const std::map<std::string, uint32_t> kBlendOps = {{"add", BlendOperation::Add},
                                                   {"subtract", BlendOperation::Subtract},
                                                   {"revsubtract", BlendOperation::RevSubtract},
                                                   {"min", BlendOperation::Min},
                                                   {"max", BlendOperation::Max}};
const std::map<std::string, uint32_t> kCulls = {
    {"none", Cull::None}, {"cw", Cull::Clockwise}, {"ccw", Cull::CounterClockwise}};
const std::map<std::string, uint32_t> kFills = {
    {"solid", Fill::Solid}, {"wireframe", Fill::Wireframe}, {"point", Fill::Point}};
// Shared by every on/off state, so "ztest=true" and "ztest=on" both store 1.
const std::map<std::string, uint32_t> kSwitches = {{"on", 1}, {"off", 0}, {"true", 1}, {"false", 0}};
const std::map<std::string, uint32_t> kFilters = {
    {"none", Filter::None}, {"point", Filter::Point}, {"linear", Filter::Linear}, {"anisotropic", Filter::Anisotropic}};
const std::map<std::string, uint32_t> kAddresses = {
    {"wrap", Address::Wrap}, {"mirror", Address::Mirror}, {"clamp", Address::Clamp}, {"border", Address::Border}};

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(const std::string& text)
{
    // The carriage return is stripped too, so files with CRLF line ends parse the same: getline
    // removes only the newline.
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Cuts at the first "//" wherever it stands, so the arguments of a directive cannot contain that
// pair of characters.
std::string WithoutComment(const std::string& text)
{
    size_t comment = text.find("//");
    return Trim(comment == std::string::npos ? text : text.substr(0, comment));
}

// ASCII-style names: a letter or underscore first, then letters, digits or underscores. An empty
// string fails, which is how a directive with its name left out gets refused.
bool IsIdentifier(const std::string& text)
{
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_'))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Ignores the case of the word. On a miss it returns false and leaves value as it was, so callers
// must check the result before using the number.
bool Lookup(const std::map<std::string, uint32_t>& table, const std::string& word, uint32_t& value)
{
    auto found = table.find(Lower(word));
    if (found == table.end())
        return false;
    value = found->second;
    return true;
}

// Matched exactly, in lower case. Other lines that start with '#', such as #define or #if, are not
// directives and stay part of the shader code.
const char* const kDirectives[] = {"effect", "param", "common", "technique", "pass",
                                   "state",  "vertex", "fragment", "use"};

// The directive word of a line ("param" for "#param ..."), or empty when the line is not one of ours.
std::string DirectiveOf(const std::string& line, std::string& rest)
{
    std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed[0] != '#')
        return std::string();
    // For "#effect 1" the blank is at 7, so the word is the 6 characters from 1, "effect", and the
    // rest becomes "1". With no blank the word runs to the end of the line and the rest is empty.
    size_t end = trimmed.find_first_of(" \t", 1);
    std::string word = trimmed.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    for (const char* directive : kDirectives)
        if (word == directive) {
            rest = end == std::string::npos ? std::string() : WithoutComment(trimmed.substr(end));
            return word;
        }
    return std::string();
}

// Holds the state of one parse: the current line number, the open code block and the texture
// count. It writes straight into the caller's EffectSource, so after a failure that object holds
// whatever was read up to the error.
class Reader {
public:
    Reader(const std::string& path, EffectSource& out, std::string& messages)
        : m_out(out), m_messages(messages)
    {
        // Clears what the caller's object held before, since the checks for duplicates and for
        // "before the first technique" look at its contents. The path must be set before any line
        // is read because FailAt puts it in the messages.
        m_out = EffectSource{};
        m_out.path = path;
    }

    bool Run(const std::string& text)
    {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            // Counted before the line is handled, so the first line is 1 and messages agree with a
            // text editor.
            ++m_line;
            if (!Line(line))
                return false;
        }
        return Finish();
    }

private:
    // Returns false so that a caller can report and leave in one statement. FailAt is for errors
    // noticed later than the line they belong to, such as a pass found incomplete when the next
    // one opens.
    bool Fail(const std::string& what) { return FailAt(m_line, what); }
    bool FailAt(int line, const std::string& what)
    {
        m_messages += m_out.path + ":" + std::to_string(line) + ": error: " + what + "\n";
        return false;
    }

    bool Line(const std::string& line)
    {
        std::string rest;
        std::string directive = DirectiveOf(line, rest);
        if (directive.empty()) {
            // Inside a block the line is kept untrimmed, with blank lines and comments, so the
            // n-th line of the block still corresponds to line firstLine + n - 1 of the file.
            if (m_code != nullptr) {
                if (Trim(line).rfind("#version", 0) == 0)
                    return Fail("the loader writes the #version line itself");
                m_code->text += line + "\n";
                return true;
            }
            // Outside a block, blank lines and whole-line comments are accepted, even ahead of the
            // #effect line.
            std::string content = Trim(line);
            if (content.empty() || content.rfind("//", 0) == 0)
                return true;
            return Fail("text outside a code block: \"" + content + "\"");
        }
        // Any directive ends the open block. This must happen before the handlers run: m_code may
        // point into a pass inside a vector, and adding a pass or technique can move those
        // elements.
        m_code = nullptr;
        if (!m_sawHeader && directive != "effect")
            return Fail("the file must start with \"#effect 1\"");
        if (directive == "effect")
            return Header(rest);
        if (directive == "param")
            return Parameter(rest);
        if (directive == "common")
            return Common();
        if (directive == "technique")
            return Technique(rest);
        return PassDirective(directive, rest);
    }

    bool Header(const std::string& rest)
    {
        if (m_sawHeader)
            return Fail("a second #effect line");
        // Compared as text, so "01" or "1.0" is refused as well.
        if (rest != "1")
            return Fail("unknown effect version \"" + rest + "\" (this loader reads version 1)");
        m_sawHeader = true;
        return true;
    }

    bool Common()
    {
        if (!m_out.techniques.empty())
            return Fail("#common must come before the first technique");
        // A firstLine of 0 means the block is absent. An opened block has at least 2 here, so it
        // counts as present even when no code follows. The vertex and fragment blocks use the same
        // convention.
        if (m_out.common.firstLine != 0)
            return Fail("a second #common block");
        m_out.common.firstLine = m_line + 1;
        m_code = &m_out.common;
        return true;
    }

    bool Technique(const std::string& rest)
    {
        if (!IsIdentifier(rest))
            return Fail("a technique needs a name, not \"" + rest + "\"");
        for (const EffectTechniqueSource& t : m_out.techniques)
            if (t.name == rest)
                return Fail("technique \"" + rest + "\" is defined twice");
        // The previous technique has to be checked before the new one is added, because
        // CloseTechnique looks at the last element.
        if (!CloseTechnique())
            return false;
        m_out.techniques.push_back(EffectTechniqueSource{rest, {}, m_line});
        return true;
    }

    // Handles the directives that belong inside a technique: pass, state, use, vertex and
    // fragment. They apply to the last technique and, except for #pass itself, to its last pass.
    bool PassDirective(const std::string& directive, const std::string& rest)
    {
        if (m_out.techniques.empty())
            return Fail("#" + directive + " outside a technique");
        EffectTechniqueSource& technique = m_out.techniques.back();
        if (directive == "pass") {
            if (!IsIdentifier(rest))
                return Fail("a pass needs a name, not \"" + rest + "\"");
            for (const EffectPassSource& p : technique.passes)
                if (p.name == rest)
                    return Fail("pass \"" + rest + "\" is defined twice in technique \"" + technique.name + "\"");
            // As with techniques, the pass before this one must be complete before the push makes
            // the new one the last.
            if (!ClosePass())
                return false;
            EffectPassSource pass;
            pass.name = rest;
            pass.line = m_line;
            technique.passes.push_back(pass);
            return true;
        }
        if (technique.passes.empty())
            return Fail("#" + directive + " outside a pass");
        EffectPassSource& pass = technique.passes.back();
        if (directive == "state")
            return States(rest, pass);
        if (directive == "use")
            return Use(rest, pass);
        // By this point the directive can only be vertex or fragment, since the others have been
        // handled above or in Line.
        ShaderCode& code = directive == "vertex" ? pass.vertex : pass.fragment;
        if (code.firstLine != 0)
            return Fail("a second #" + directive + " block in pass \"" + pass.name + "\"");
        // Together with the check in Use, this keeps a pass to either its own stages or a reused
        // pair, whichever is written first. Render states are free of this rule: a reusing pass
        // can still have #state lines.
        if (!pass.use.empty())
            return Fail("pass \"" + pass.name + "\" reuses another pass's stages and cannot have its own");
        code.firstLine = m_line + 1;
        m_code = &code;
        return true;
    }

    // Stores the reference as text and leaves the search to ResolveUses, because the named pass
    // may not have been read yet.
    bool Use(const std::string& rest, EffectPassSource& pass)
    {
        if (pass.vertex.firstLine != 0 || pass.fragment.firstLine != 0 || !pass.use.empty())
            return Fail("#use in a pass that already has stages");
        // Splits at the first dot: "main.glow" gives "main" and "glow". "a.b.c" leaves "b.c" as
        // the second name, which is no identifier, so it is refused.
        size_t dot = rest.find('.');
        if (dot == std::string::npos || !IsIdentifier(rest.substr(0, dot)) || !IsIdentifier(rest.substr(dot + 1)))
            return Fail("#use needs <technique>.<pass>, not \"" + rest + "\"");
        pass.use = rest;
        return true;
    }

    // Settings are separated by blanks, so none may contain one: "blend=one, zero" is split after
    // the comma and fails. Several #state lines in a pass add up in file order, and a repeated key
    // is stored again rather than replaced.
    bool States(const std::string& rest, EffectPassSource& pass)
    {
        std::istringstream words(rest);
        std::string word;
        while (words >> word) {
            size_t equals = word.find('=');
            if (equals == std::string::npos)
                return Fail("a render state is written key=value, not \"" + word + "\"");
            if (!State(Lower(word.substr(0, equals)), word.substr(equals + 1), pass.states))
                return false;
        }
        return true;
    }

    // Turns one key=value into entries of the state list. The first three keys have values that
    // are not a single table word and get their own functions; the others map one word to one
    // number.
    bool State(const std::string& key, const std::string& value, std::vector<RenderStateSetting>& states)
    {
        if (key == "blend")
            return BlendState(value, states);
        if (key == "alpharef")
            return AlphaReference(value, states);
        if (key == "colorwrite")
            return ColourWriteMask(value, states);
        const struct {
            const char* key;
            RenderState state;
            const std::map<std::string, uint32_t>& values;
        } keys[] = {{"cull", RenderState::CullMode, kCulls},
                    {"ztest", RenderState::ZEnable, kSwitches},
                    {"zwrite", RenderState::ZWriteEnable, kSwitches},
                    {"zfunc", RenderState::ZFunc, kCompares},
                    {"fill", RenderState::FillMode, kFills},
                    {"blendop", RenderState::BlendOp, kBlendOps},
                    {"alphatest", RenderState::AlphaTestEnable, kSwitches},
                    {"alphafunc", RenderState::AlphaFunc, kCompares}};
        for (const auto& k : keys) {
            if (key != k.key)
                continue;
            uint32_t number = 0;
            if (!Lookup(k.values, value, number))
                return Fail("\"" + value + "\" is not a value of " + key);
            states.push_back({k.state, number});
            return true;
        }
        return Fail("unknown render state \"" + key + "\"");
    }

    // The alpha a fragment is compared with, 0 to 255 as the colour's alpha byte.
    bool AlphaReference(const std::string& value, std::vector<RenderStateSetting>& states)
    {
        // The length and digit checks come before std::stoul, which throws on text that is no
        // number or is out of range. Leading zeros pass, so "007" is 7.
        const bool digits = !value.empty() && value.size() <= 3 &&
                            std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
        if (!digits || std::stoul(value) > 255)
            return Fail("alpharef is a number from 0 to 255, not \"" + value + "\"");
        states.push_back({RenderState::AlphaRef, static_cast<uint32_t>(std::stoul(value))});
        return true;
    }

    // The colour channels a pass writes: some of the letters r, g, b and a, or none.
    bool ColourWriteMask(const std::string& value, std::vector<RenderStateSetting>& states)
    {
        const std::string channels = Lower(value);
        uint32_t mask = 0;
        bool valid = !channels.empty();
        // "none" is handled apart from the letters because it would fail the letter test; it
        // leaves the mask at 0.
        if (channels != "none")
            for (char c : channels) {
                // The position in "rgba" is the bit number: "rgb" gives 1 + 2 + 4 = 7 and "ba"
                // gives 4 + 8 = 12. Order does not matter, and a repeated letter sets the same bit
                // again.
                const size_t bit = std::string("rgba").find(c);
                valid = valid && bit != std::string::npos;
                if (bit != std::string::npos)
                    mask |= 1u << bit;
            }
        if (!valid)
            return Fail("colorwrite is none or some of the letters r, g, b and a, not \"" + value + "\"");
        states.push_back({RenderState::ColorWriteEnable, mask});
        return true;
    }

    bool BlendState(const std::string& value, std::vector<RenderStateSetting>& states)
    {
        // Turning blending off stores only the switch; the blend factors are not mentioned by this
        // setting.
        if (Lower(value) == "off") {
            states.push_back({RenderState::AlphaBlendEnable, 0});
            return true;
        }
        size_t comma = value.find(',');
        uint32_t source = 0, destination = 0;
        // Both factors are looked up before anything is stored. "srcalpha,invsrcalpha" then adds
        // three settings: the switch at 1, the source and the destination.
        if (comma == std::string::npos || !Lookup(kBlends, value.substr(0, comma), source) ||
            !Lookup(kBlends, value.substr(comma + 1), destination))
            return Fail("blend is off or <source>,<destination> (blend factor names), not \"" + value + "\"");
        states.push_back({RenderState::AlphaBlendEnable, 1});
        states.push_back({RenderState::SrcBlend, source});
        states.push_back({RenderState::DestBlend, destination});
        return true;
    }

    // Reads "<type> <name>[count] : <semantic> sampler(...)", where all but type and name are
    // optional. The text is taken apart from the right, then the pieces are checked and put
    // together into one parameter.
    bool Parameter(const std::string& rest)
    {
        if (!m_out.techniques.empty())
            return Fail("parameters must come before the first technique");
        std::string withoutSampler = rest, samplerPart;
        size_t sampler = rest.find("sampler(");
        // The sampler part is cut off before the colon is searched, so a colon inside the
        // parentheses is not taken for the one that starts a semantic.
        if (sampler != std::string::npos) {
            withoutSampler = Trim(rest.substr(0, sampler));
            samplerPart = rest.substr(sampler);
        }
        std::string declaration = withoutSampler, semanticPart;
        size_t colon = withoutSampler.find(':');
        if (colon != std::string::npos) {
            declaration = Trim(withoutSampler.substr(0, colon));
            semanticPart = Trim(withoutSampler.substr(colon + 1));
        }
        std::istringstream words(declaration);
        std::string typeWord, nameWord, extra;
        // A missing name leaves nameWord empty, and NameAndCount refuses it. Blanks inside the
        // brackets, as in "m[ 4 ]", produce an extra word and are refused here.
        words >> typeWord >> nameWord;
        if (words >> extra)
            return Fail("unexpected \"" + extra + "\" in a parameter (a semantic follows a colon)");
        const TypeInfo* type = nullptr;
        for (const TypeInfo& t : kTypes)
            if (typeWord == t.keyword)
                type = &t;
        if (type == nullptr)
            return Fail("unknown parameter type \"" + typeWord + "\"");
        EffectParameterSource parameter;
        parameter.line = m_line;
        parameter.glslType = type->glsl;
        ParameterDesc& desc = parameter.desc;
        desc.parameterClass = type->parameterClass;
        desc.type = type->type;
        desc.rows = type->rows;
        desc.columns = type->columns;
        // The type must already be in desc, since NameAndCount and SamplerOf test for textures.
        // The size below must follow, since NameAndCount sets the element count.
        if (!NameAndCount(nameWord, desc) || !SemanticOf(semanticPart, parameter) || !SamplerOf(samplerPart, parameter))
            return false;
        // A single value has 0 elements but still takes the room of one: a mat4 is 64 bytes, and
        // mat4 m[3] is 64 * 3 = 192.
        desc.bytes = type->bytes * std::max<uint32_t>(1, desc.elements);
        if (desc.type == ParameterType::Texture && !TextureUnit(parameter))
            return false;
        for (const EffectParameterSource& p : m_out.parameters)
            if (p.desc.name == desc.name)
                return Fail("parameter \"" + desc.name + "\" is declared twice");
        m_out.parameters.push_back(parameter);
        return true;
    }

    bool NameAndCount(const std::string& word, ParameterDesc& desc)
    {
        size_t bracket = word.find('[');
        desc.name = word.substr(0, bracket);
        // Names starting with "gl_" are reserved by GLSL, and the "tessel_" prefix is likewise
        // kept from parameters.
        if (!IsIdentifier(desc.name) || desc.name.rfind("tessel_", 0) == 0 || desc.name.rfind("gl_", 0) == 0)
            return Fail("\"" + desc.name + "\" cannot name a parameter");
        if (bracket == std::string::npos)
            return true;
        if (word.back() != ']')
            return Fail("an array parameter is written name[count]");
        // With a '[' inside the word and ']' at its end, the length cannot go below zero. For
        // "bones[60]" the bracket is at 5 and the size is 9, so 2 characters from 6 give "60".
        std::string count = word.substr(bracket + 1, word.size() - bracket - 2);
        bool digits = std::all_of(count.begin(), count.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
        // The order matters: all_of is true for an empty string, so emptiness is tested on its
        // own, and four digits at most keep std::stoul in range.
        if (count.empty() || count.size() > 4 || !digits ||
            std::stoul(count) < 1 || std::stoul(count) > EffectParser::kMaxArrayElements)
            return Fail("an array needs 1 to " + std::to_string(EffectParser::kMaxArrayElements) + " elements, not \"" + count +
                        "\"");
        if (desc.type == ParameterType::Texture)
            return Fail("texture parameters cannot be arrays");
        // name[1] stores 1, which keeps an array of one distinct from a single value, stored as 0.
        desc.elements = static_cast<uint32_t>(std::stoul(count));
        return true;
    }

    bool SamplerOf(const std::string& text, EffectParameterSource& parameter)
    {
        if (text.empty())
            return true;
        if (parameter.desc.type != ParameterType::Texture)
            return Fail("only texture parameters have sampler settings");
        size_t close = text.find(')');
        if (close == std::string::npos)
            return Fail("sampler( has no closing parenthesis");
        if (!Trim(text.substr(close + 1)).empty())
            return Fail("unexpected text after the sampler settings");
        // 8 is the length of "sampler(". For "sampler(min=linear)" the parenthesis closes at 18,
        // so the 10 characters "min=linear" are passed on.
        return Sampler(text.substr(8, close - 8), parameter.sampler);
    }

    // An empty text is fine and gives an empty semantic. The first word is taken as the semantic,
    // so an annotation without one before it is refused as a bad name.
    bool SemanticOf(const std::string& text, EffectParameterSource& parameter)
    {
        std::istringstream words(text);
        std::string semantic, annotation;
        words >> semantic;
        while (words >> annotation)  // "@key=value" words are reserved for annotations and not read yet
            if (annotation[0] != '@')
                return Fail("unexpected \"" + annotation + "\" after the semantic");
        if (!semantic.empty() && !IsIdentifier(semantic))
            return Fail("\"" + semantic + "\" cannot be a semantic");
        parameter.desc.semantic = semantic;
        return true;
    }

    bool Sampler(const std::string& list, SamplerSettings& sampler)
    {
        std::string items = list;
        // Commas become blanks, so settings may be separated by either or both.
        std::replace(items.begin(), items.end(), ',', ' ');
        std::istringstream words(items);
        std::string word;
        while (words >> word) {
            size_t equals = word.find('=');
            std::string key = Lower(word.substr(0, equals));
            // A word without '=' gets an empty value, which is in neither table, so it is reported
            // as a bad value.
            std::string value = equals == std::string::npos ? std::string() : word.substr(equals + 1);
            bool filter = key == "min" || key == "mag" || key == "mip";
            bool address = key == "u" || key == "v";
            uint32_t number = 0;
            if (!filter && !address)
                return Fail("unknown sampler setting \"" + key + "\"");
            if (!Lookup(filter ? kFilters : kAddresses, value, number))
                return Fail("\"" + value + "\" is not a value of sampler setting " + key);
            // The key was checked above, so the last branch can only be "v". A setting given twice
            // keeps the later value, and one left out stays kUnset.
            uint32_t& target = key == "min"   ? sampler.minFilter
                               : key == "mag" ? sampler.magFilter
                               : key == "mip" ? sampler.mipFilter
                               : key == "u"   ? sampler.addressU
                                              : sampler.addressV;
            target = number;
        }
        return true;
    }

    bool TextureUnit(EffectParameterSource& parameter)
    {
        // Checked before counting, so units run from 0 to kMaxTextureParameters - 1 in the order
        // the textures are declared.
        if (m_textureCount >= EffectParser::kMaxTextureParameters)
            return Fail("more than " + std::to_string(EffectParser::kMaxTextureParameters) +
                        " texture parameters");
        parameter.textureUnit = m_textureCount++;
        return true;
    }

    // Checks the last pass, if there is one, when a new pass or technique opens or the text ends.
    // Errors carry the line of the #pass, not the line reached by then.
    bool ClosePass()
    {
        if (m_out.techniques.empty() || m_out.techniques.back().passes.empty())
            return true;
        const EffectPassSource& pass = m_out.techniques.back().passes.back();
        // A reusing pass has no stages of its own yet; ResolveUses fills them in.
        if (!pass.use.empty())
            return true;
        if (pass.vertex.firstLine == 0 || pass.fragment.firstLine == 0)
            return FailAt(pass.line, "pass \"" + pass.name + "\" needs a #vertex and a #fragment block (or #use)");
        return true;
    }

    bool CloseTechnique()
    {
        if (m_out.techniques.empty())
            return true;
        if (!ClosePass())
            return false;
        const EffectTechniqueSource& technique = m_out.techniques.back();
        if (technique.passes.empty())
            return FailAt(technique.line, "technique \"" + technique.name + "\" has no pass");
        return true;
    }

    // Names are compared with regard to case, and since duplicates are refused there is at most
    // one match. The pointer stays valid only while no technique or pass is added, which holds
    // because it is called after the last line.
    const EffectPassSource* FindPass(const std::string& reference) const
    {
        size_t dot = reference.find('.');
        for (const EffectTechniqueSource& t : m_out.techniques)
            if (t.name == reference.substr(0, dot))
                for (const EffectPassSource& p : t.passes)
                    if (p.name == reference.substr(dot + 1))
                        return &p;
        return nullptr;
    }

    bool ResolveUses()
    {
        for (EffectTechniqueSource& technique : m_out.techniques)
            for (EffectPassSource& pass : technique.passes) {
                if (pass.use.empty())
                    continue;
                const EffectPassSource* source = FindPass(pass.use);
                if (source == nullptr)
                    return FailAt(pass.line, "#use names no pass: \"" + pass.use + "\"");
                // Reuse goes one level deep. As use is not cleared after copying, this test gives
                // the same answer in any order of passes, and it also catches a pass that names
                // itself.
                if (!source->use.empty())
                    return FailAt(pass.line, "#use names a pass that itself reuses another: \"" + pass.use + "\"");
                // The whole ShaderCode is copied, so firstLine still refers to the lines of the
                // pass where the code was written. The states are not copied: each pass keeps its
                // own.
                pass.vertex = source->vertex;
                pass.fragment = source->fragment;
            }
        return true;
    }

    bool Finish()
    {
        if (!m_sawHeader)
            return FailAt(1, "the file must start with \"#effect 1\"");
        if (m_out.techniques.empty())
            return Fail("the effect has no technique");
        // The last technique has nothing after it to trigger its check, so that happens here. It
        // must come before ResolveUses, which relies on every pass without #use having both
        // stages.
        return CloseTechnique() && ResolveUses();
    }

    EffectSource& m_out;
    std::string& m_messages;
    ShaderCode* m_code = nullptr;  // the block that code lines go to, if any
    int m_line = 0;
    bool m_sawHeader = false;
    uint32_t m_textureCount = 0;
};

}  // namespace

// Messages are appended to, not replaced, and out is reset at the start even when the parse then
// fails.
bool EffectParser::Parse(const std::string& text, const std::string& path, EffectSource& out,
                         std::string& messages)
{
    return Reader(path, out, messages).Run(text);
}

// Reports a failed read in the same style as parse errors but without a line number, adding the
// system's reason when ReadFile gives one.
bool EffectParser::ReadText(const std::string& path, std::string& text, std::string& messages)
{
    std::string error;
    if (ReadFile(path, text, &error))
        return true;
    messages += path + ": error: cannot read the effect file" + (error.empty() ? "" : ": " + error) + "\n";
    return false;
}

bool EffectParser::ParseFile(const std::string& path, EffectSource& out, std::string& messages)
{
    std::string text;
    // When the read fails, Parse is not called and out keeps its former contents.
    return ReadText(path, text, messages) && Parse(text, path, out, messages);
}

}  // namespace gfx
}  // namespace platform
