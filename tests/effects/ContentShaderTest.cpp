// Every effect file under content/ parses, and the GLSL of each of its passes passes glslangValidator. This
// needs no display, so shader mistakes are caught where no GL context exists.
#include "ContentEffectFiles.h"
#include "platform/gfx/EffectParser.h"
#include "platform/gfx/ShaderStageBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace gfx = platform::gfx;
namespace fs = std::filesystem;

const fs::path kScratch = fs::path(GM_BINARY_DIR) / "effects-glsl";

// The status starts at -1 so that a validator which could not be started never reads as a pass.
struct Validation {
    int status = -1;
    std::string output;
};

// Runs glslangValidator on one stage; the stage is told by the file's extension.
Validation Validate(const std::string& source, const std::string& name)
{
    fs::create_directories(kScratch);
    fs::path file = kScratch / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the validator opens the file.
    std::ofstream(file) << source;
    Validation result;
    // Error output is merged into the pipe, so the shell's own complaint about a missing program
    // also ends up in the test's message.
    std::string command = "glslangValidator '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    // The pipe is read to its end first. The value is a wait status, not a plain exit code, but 0
    // still means a normal exit with code 0.
    result.status = pclose(pipe);
    return result;
}

// Feeds a minimal valid shader through the same path, so a missing tool shows up here under its
// own name and not just as a failure of every shader below.
TEST(ContentShaderTest, GlslangValidatorIsInstalled)
{
    Validation v = Validate("#version 330 core\nvoid main() {}\n", "probe.vert");
    ASSERT_EQ(v.status, 0) << "glslangValidator (Debian package glslang-tools) is needed: " << v.output;
}

TEST(ContentShaderTest, EveryPassOfEveryContentEffectValidates)
{
    std::vector<fs::path> files = effectstest::ContentEffectFiles();
    // Without this check an empty list would let the loops below run zero times and the test pass.
    ASSERT_FALSE(files.empty()) << "no effect files under content/";
    // Numbers the scratch files across all effects: the first pass writes 0.vert, 1.frag and
    // 2.frag, the next one starts at 3.vert. No stage overwrites another, and a failing one can be
    // looked up afterwards.
    int stage = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        gfx::EffectSource effect;
        std::string messages;
        // A file that does not parse ends the whole test, whereas a stage that does not validate
        // is reported below and the loop goes on.
        ASSERT_TRUE(gfx::EffectParser::ParseFile(file.string(), effect, messages)) << messages;
        for (const gfx::EffectTechniqueSource& technique : effect.techniques)
            for (const gfx::EffectPassSource& pass : technique.passes) {
                if (!pass.use.empty())
                    continue;  // the same stages as the pass it names
                // The vertex stage, and the fragment stage with and without the alpha test.
                const std::pair<gfx::ShaderStage, bool> stages[] = {{gfx::ShaderStage::Vertex, true},
                                                                    {gfx::ShaderStage::Fragment, true},
                                                                    {gfx::ShaderStage::Fragment, false}};
                // The extension comes from the stage kind because the validator picks its rules by
                // it; both fragment variants share .frag and differ by number.
                for (const auto& [kind, alphaTest] : stages) {
                    std::string name = std::to_string(stage++) + (kind == gfx::ShaderStage::Vertex ? ".vert" : ".frag");
                    Validation v = Validate(gfx::ShaderStageBuilder::Build(effect, pass, kind, alphaTest), name);
                    EXPECT_EQ(v.status, 0) << technique.name << "." << pass.name
                                           << (alphaTest ? "" : " without the alpha test") << ":\n"
                                           << gfx::ShaderStageBuilder::PointIntoFile(v.output, file.string());
                }
            }
    }
}

// The effect's own code has no discard, so finding the word in the built text proves that the
// builder added it. Leaving out the last argument must behave like asking for the alpha test.
TEST(ContentShaderTest, OnlyTheFragmentStageBuiltWithTheAlphaTestCanDiscard)
{
    const char* text = "#effect 1\n#param vec4 tint\n#technique T\n#pass p\n#vertex\nvoid main() {}\n"
                       "#fragment\nout vec4 c;\nvoid main() { c = tint; }\n";
    gfx::EffectSource effect;
    std::string messages;
    ASSERT_TRUE(gfx::EffectParser::Parse(text, "flat.effect", effect, messages)) << messages;
    const gfx::EffectPassSource& pass = effect.techniques[0].passes[0];
    EXPECT_NE(gfx::ShaderStageBuilder::Build(effect, pass, gfx::ShaderStage::Fragment).find("discard"),
              std::string::npos);
    EXPECT_EQ(gfx::ShaderStageBuilder::Build(effect, pass, gfx::ShaderStage::Fragment, false).find("discard"),
              std::string::npos);
}

TEST(ContentShaderTest, ValidatorMessagesPointAtTheLineOfTheEffectFile)
{
    const char* broken = "#effect 1\n#param vec4 tint\n#technique T\n#pass p\n#vertex\nvoid main() {}\n"
                         "#fragment\nout vec4 c;\n"
                         "void main() { c = tint * missing; }\n";  // line 9
    gfx::EffectSource effect;
    std::string messages;
    ASSERT_TRUE(gfx::EffectParser::Parse(broken, "broken.effect", effect, messages)) << messages;
    Validation v = Validate(gfx::ShaderStageBuilder::Build(effect, effect.techniques[0].passes[0],
                                                           gfx::ShaderStage::Fragment),
                            "broken.frag");
    EXPECT_NE(v.status, 0);
    std::string pointed = gfx::ShaderStageBuilder::PointIntoFile(v.output, "broken.effect");
    EXPECT_NE(pointed.find("broken.effect:9: ERROR:"), std::string::npos) << pointed;
}

}  // namespace
