<?xml version="1.0" encoding="UTF-8"?>
<!-- The detail panel of a Moscow flat: the record's fields for the controls of the panel. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/*">
    <adapters>
      <adapter control="eAddr">
        <xsl:attribute name="text">
          <!-- The regions' and abroad's adverts name their region and place first. -->
          <xsl:for-each select="(okrug_name[../country_id != 140] | region_name | place_name)[string(.)]">
            <xsl:value-of select="."/>
            <xsl:if test="position() != last() or string(../street_name)">, </xsl:if>
          </xsl:for-each>
          <xsl:value-of select="street_name"/>
          <xsl:if test="string(bldaddr)">, д. <xsl:value-of select="bldaddr"/></xsl:if>
          <xsl:if test="string(metro_name)"> (м. <xsl:value-of select="metro_name"/>)</xsl:if>
        </xsl:attribute>
      </adapter>
      <adapter control="cbPhones" id="0">
        <item id="0" caption="{phones}"/>
      </adapter>
      <adapter control="mmComment" text="{cm_fmt}"/>
    </adapters>
  </xsl:template>
</xsl:stylesheet>
