// Category inheritance, subshader and pass tags, LOD, grab and use passes, shader options.
Shader "Corpus/Tags" {
    Category {
        Tags { "Queue"="Transparent" "LightMode"="Outer" }
        LOD 100
        SubShader {
            Tags { RenderType=Opaque }
            Pass { Tags { "LightMode"="X" "PassOnly"="Y" } Name "base" }
            LOD 250
            Pass { }
        }
        Category { SubShader { Pass { } } }
    }
    SubShader {
        LOD 300.7
        Pass { }
        GrabPass { Name "grab" "_Grab" Tags { "A"="B" } Tags { "A"="C" } }
        GrabPass { }
        UsePass "Other/BASE"
    }
    Fallback "X", 2
    Dependency "Dep" = "Shader/Dep"
    CustomEditor "Ed"
    Fallback Off
}
