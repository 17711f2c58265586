\version "2.24.0"
% Game track 3, "現実" (music/track05.ogg): sober, minor.
% E minor, 4/4, crotchet = 66. Oboe and cello over strings and contrabass, a low piano bell.
% Form: intro (strings alone, from silence) – A (oboe) – B (cello, toward C and G) – A again,
% oboe and cello together – coda on the opening's E minor, left to fade.

global = { \key e \minor \time 4/4 \tempo 4 = 66 \partial 4 r4 }

themeA = \relative c'' {
  e2 fis4 g | fis2 e | d4 e fis g | a2. r4 |
  b2 a4 g | fis2 e4 dis | e4 fis g fis | e1 |
}
changesA = \chordmode { e1:m b1:m d1 a1:m e1:m b1:7 a1:m e1:m }

oboe = {
  R1*2
  <>\mp \themeA
  R1*8
  <>\mf \themeA
  R1*2 r2.
}

cello = \relative c {
  R1*2
  R1*8
  % B
  g'2\mp a4 b | c2 b4 a | g4 a b c | d2. r4 |
  e2 d4 c | b2 a4 g | fis4 g a fis | b1 |
  % with the oboe
  e,2\mp d4 e | b2 c | b4 c d e | c2. r4 |
  g'2 fis4 e | dis2 c4 b | c4 d e dis | e1 |
  e1\p | e1\pp | r2.
}

strings = \chordmode {
  e1:m\pp e1:m/b
  \changesA
  c1\mp a1:m e1:m g1 c1 e1:m a1:m b1:7
  \changesA
  e1:m\p e1:m\pp r2.
}

contrabass = \relative c {
  e1\pp | e |
  e1 | b | d | a | e' | b | a | e' |
  c1 | a | e' | g, | c | e | a, | b |
  e1 | b | d | a | e' | b | a | e' |
  e1\p | e\pp | r2.
}

bell = \relative c' {
  R1*2
  \repeat unfold 6 { R1*3 | r2 e4\p r | }
  R1*2 | r2.
}

\score {
  <<
    \new Staff \with { midiInstrument = "oboe" } { \global \oboe }
    \new Staff \with { midiInstrument = "cello" } { \clef bass \global \cello }
    \new Staff \with { midiInstrument = "string ensemble 1" midiMaximumVolume = #0.6 } { \global \strings }
    \new Staff \with { midiInstrument = "contrabass" midiMaximumVolume = #0.7 } { \clef bass \global \contrabass }
    \new Staff \with { midiInstrument = "acoustic grand" midiMaximumVolume = #0.5 } { \global \bell }
  >>
  \midi { }
}
